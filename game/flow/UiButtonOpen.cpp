/*
 * Turns a button click into a page. Each click reads the unlock levels and the player's level
 * afresh, so a page opens as soon as its level is reached. A locked land or shop answers with a
 * notice popup, while an unlocked one goes through the opener its module installed.
 */
#include "game/flow/UiButtonOpen.h"

#include "engine/core/Log.h"
#include "frame/GameManager.h"
#include "frame/Popup_Confirm.h"
#include "game/data/Config.h"
#include "game/data/Profile.h"
#include "game/flow/State_Main.h"
#include "game/flow/result/Popup_Settings.h"

namespace Zel {

namespace {
void Inform(const std::string& text) {
  if (auto* confirm = Lumora::GameManager::OpenPopup<Lumora::Popup_Confirm>())
    confirm->Setup(text, true, false, nullptr);
}

// Calling an empty std::function throws, so a page with no opener installed is logged instead.
void OpenOrReport(const std::function<void()>& opener, const char* screen) {
  if (opener)
    opener();
  else
    Engine::Log::Error(std::string("GameManager could not find ") + screen);
}
}  // namespace

std::string UiButtonOpen::LandLockedText(int unlockLevel) {
  return "Reach level " + std::to_string(unlockLevel) + " to\nopen it";
}

std::string UiButtonOpen::ShopLockedText(int unlockLevel) {
  return "Reach level " + std::to_string(unlockLevel) + "\nto open it";
}

void UiButtonOpen::OnStart() {
  if (button)
    button->onClick.Add([self = Engine::Ref<UiButtonOpen>(this)] {
      if (self) self->Open();
    });
}

void UiButtonOpen::Open() {
  const auto& locks = Config::UnlockFeatures();
  switch (page) {
    case Page::Settings:
      Lumora::GameManager::OpenPopup<Popup_Settings>();
      break;
    case Page::Land:
      // Reaching the level exactly is enough: with an unlock level of 5, level 4 gets the notice
      // and level 5 gets the land.
      if (Profile::Level() >= locks.landUnlockLevel)
        OpenOrReport(openLand, "State_Land");
      else
        Inform(LandLockedText(locks.landUnlockLevel));
      break;
    case Page::Race:
      Lumora::GameManager::OpenState<State_Main>(false);
      break;
    case Page::Shop:
      if (Profile::Level() >= locks.shopUnlockLevel)
        OpenOrReport(openShop, "State_Shop");
      else
        Inform(ShopLockedText(locks.shopUnlockLevel));
      break;
  }
}

}  // namespace Zel
