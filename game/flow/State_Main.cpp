#include "game/flow/State_Main.h"

#include "engine/ui/RectTransformUtility.h"

#include "engine/ui/Image.h"

#include "engine/core/Log.h"
#include "engine/device/Application.h"
#include "frame/AudioManager.h"
#include "frame/GameManager.h"
#include "frame/Popup_Confirm.h"
#include "frame/ui/UiShowHide.h"
#include "game/data/Ad.h"
#include "game/data/Config.h"
#include "game/data/Profile.h"
#include "game/flow/CampainLogic.h"
#include "game/flow/Game.h"
#include "game/flow/result/Rateus.h"
#include "game/meta/Inventory.h"
#include "game/meta/Land.h"
#include "game/meta/presenters/UiResourcePresenter.h"
#include "game/race/FingerKeys.h"
#include "game/race/Playground.h"
#include "platform/loading/ZelAnalytics.h"
#include "platform/scenes/DeliveryEx.h"
#include "platform/scenes/SceneDelivery.h"

namespace Zel {

void State_Main::OnCreate() {
  CampainLogic::ResetGame();
}

void State_Main::OnStart() {
  StartRoutine(StartSequence());
}

Engine::Routine State_Main::StartSequence() {
  if (instaButton) {
    if (Profile::Insta()) instaButton->GetSceneObject()->SetActive(false);
    instaButton->onClick.Add([self = Engine::Ref<State_Main>(this)] {
      if (self) self->OnInsta();
    });
  }

  const int32_t level = Profile::Level();
  if (level >= Config::UnlockFeatures().bundleLockLevel) {
    co_await DeliveryEx::CheckAssets();
    // The fetch outlives this screen: it runs on the application's root component.
    Engine::Component* host = Game::Instance ? static_cast<Engine::Component*>(Game::Instance.Get())
                                             : static_cast<Engine::Component*>(this);
    SceneDelivery::AssetDownloader(host);
  }

  Land::Clear();
  Playground::Load();
  Lumora::AudioManager::PlayMusic(0, 2, 2, 1);

  const auto& locks = Config::UnlockFeatures();
  const bool landTutorialOn = !Profile::LandVisited() && level >= locks.landUnlockLevel;
  for (auto& hint : landTutorial)
    if (hint) hint->SetActive(landTutorialOn);
  if (normalTutorial) normalTutorial->SetActive(!landTutorialOn);

  auto lock = [level](Engine::UI::Text* label, int32_t unlockLevel) {
    if (!label) return;
    label->text = "Level " + std::to_string(unlockLevel);
    if (Engine::SceneObject* badge = label->GetSceneObject()->Parent())
      badge->SetActive(level < unlockLevel);
  };
  lock(landLockText.Get(), locks.landUnlockLevel);
  lock(shopLockText.Get(), locks.shopUnlockLevel);

  Lumora::UiShowHide::ShowAll(&GetTransform());
  Ad::ShowBanner(Config::AdPlaces().banner);
  // A ready inventory reward opens its own popup at this moment instead of the rating.
  if (!Inventory::IsReady()) Rateus::CheckJoy(nullptr);
  ZelAnalytics::SwitchScene("main");

  co_await Engine::WaitSeconds(kStartDelay);
  if (startButton) {
    startButton->Add(Engine::UI::EventTriggerType::PointerDown,
                     [self = Engine::Ref<State_Main>(this)](Engine::UI::PointerEventData& e) {
                       if (self && !self->OnPanel(e.position, e.PressEventCamera()))
                         self->OnStartPressed();
                     });
  }
  startLive_ = true;
}

void State_Main::OnFrame() {
  if (startLive_ && FingerKeys::Pressed()) OnStartPressed();
}

bool State_Main::OnPanel(const glm::vec2& screenPoint, const Engine::Component* camera) const {
  const Engine::Transform* start = startButton ? &startButton->GetTransform() : nullptr;
  for (const Engine::Transform* child : GetTransform().Children()) {
    if (child == start || !child->GetSceneObject()->ActiveInHierarchy()) continue;
    // A panel draws a solid backing under its content (the land progress, the inventory bar);
    // labels, hints and the light tint of the top and bottom bars float over the track.
    auto* back = child->GetSceneObject()->GetComponent<Engine::UI::Image>();
    auto* rect = Engine::RectTransform::Of(child->GetSceneObject());
    if (!back || !back->Enabled() || back->color.a < kPanelAlpha || !rect) continue;
    if (Engine::RectTransformUtility::RectangleContainsScreenPoint(*rect, screenPoint, camera))
      return true;
  }
  return false;
}

void State_Main::OnStartPressed() {
  // A screen on its way out (hiding after the race opened) starts nothing.
  if (started_ || Lumora::GameManager::CurrentState.Get() != this) return;
  started_ = true;
  CampainLogic::StartGame();
}

void State_Main::OnInsta() {
  if (!instaButton) return;
  instaButton->SetInteractable(false);
  Engine::Application::OpenURL(Config::Socials().instagram);
  if (!Profile::Insta()) {
    // Paid at once, so closing the screen in the next moment cannot lose the gift; the gems
    // fly in once the player is back from the browser.
    Profile::EarnGems(kInstaGift, "insta", "0");
    Engine::Ref<Engine::UI::Button> from = instaButton;
    DelayCall(0.5f, [from] {
      if (from) UiGemsPresenter::Add(&from->GetTransform(), kInstaGift);
    });
  }
  Profile::SetInsta(true);
  instaButton->GetSceneObject()->SetActive(false);
}

void State_Main::Back() {
  auto* confirm = Lumora::GameManager::OpenPopup<Lumora::Popup_Confirm>();
  if (!confirm) return;
  confirm->Setup("Quit the game?", true, true, [](bool yes) {
    if (yes) Engine::Application::Quit();
  });
}

}  // namespace Zel
