/*
 * Ties each land class to a registered string and gives the land button its action; it has to run
 * before such a string is looked up or the button is used.
 */
#include "game/meta/land/LandComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/flow/UiButtonOpen.h"
#include "game/meta/land/LandItem.h"
#include "game/meta/land/LandItemHint.h"
#include "game/meta/land/Popup_LandItemTimer.h"
#include "game/meta/land/Popup_NewLandUnlocked.h"
#include "game/meta/land/Popup_UnlockConfirm.h"
#include "game/meta/land/State_Land.h"
#include "game/meta/land/State_Map.h"
#include "game/meta/land/UIMapItem.h"
#include "game/meta/land/UiLandPlayerController.h"

namespace Zel {

void RegisterLandComponents() {
  using Engine::ComponentRegistry;
  ComponentRegistry::Register<State_Land>("State_Land");
  ComponentRegistry::Register<State_Map>("State_Map");
  ComponentRegistry::Register<UIMapItem>("UIMapItem");
  ComponentRegistry::Register<LandItem>("LandItem");
  ComponentRegistry::Register<LandItemHint>("LandItemHint");
  ComponentRegistry::Register<UiLandPlayerController>("UiLandPlayerController");
  ComponentRegistry::Register<Popup_UnlockConfirm>("Popup_UnlockConfirm");
  // The nested type is registered without its outer class's prefix; templates must use this
  // string, not the C++ name.
  ComponentRegistry::Register<Popup_UnlockConfirm::TextViews>("UnlockConfirmTextViews");
  ComponentRegistry::Register<Popup_LandItemTimer>("Popup_LandItemTimer");
  ComponentRegistry::Register<Popup_NewLandUnlocked>("Popup_NewLandUnlocked");
  // The lambda captures nothing, so it stays valid however long the slot keeps it.
  UiButtonOpen::openLand = [] { State_Land::Open(); };
}

}  // namespace Zel
