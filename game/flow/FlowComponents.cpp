#include "game/flow/FlowComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/flow/Game.h"
#include "game/flow/ScreenPilot.h"
#include "game/flow/State_Main.h"
#include "game/flow/UiButtonOpen.h"
#include "game/flow/UiButtonSound.h"
#include "game/flow/UiPlayModelView.h"
#include "game/flow/UiViewOnLevel.h"
#include "game/flow/chest/ChestComponents.h"
#include "game/meta/inventory/InventoryComponents.h"
#include "game/flow/daily/DailyStartup.h"

namespace Zel {

void RegisterFlowComponents() {
  using Engine::ComponentRegistry;
  ComponentRegistry::Register<Game>("Game");
  ComponentRegistry::Register<State_Main>("State_Main");
  ComponentRegistry::Register<UiButtonOpen>("UiButtonOpen");
  ComponentRegistry::Register<UiPlayModelView>("UiPlayModelView");
  ComponentRegistry::Register<UiViewOnLevel>("UiViewOnLevel");
  ComponentRegistry::Register<UiButtonSound>("UiButtonSound");
  ComponentRegistry::Register<ScreenPilot>("ScreenPilot");
  // The main screen's layout carries the inventory bar, which opens its reward popup.
  RegisterInventoryComponents();
  // ... and the daily reward button, which opens the chest and its reward popups.
  RegisterDailyComponents();
  RegisterChestComponents();
}

}  // namespace Zel
