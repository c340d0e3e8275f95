#include "game/meta/land/State_Land.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "frame/AudioManager.h"
#include "frame/GameManager.h"
#include "frame/ui/UiShowHide.h"
#include "game/data/Config.h"
#include "game/data/Profile.h"
#include "game/flow/State_Main.h"
#include "game/meta/Land.h"
#include "game/meta/land/LandItem.h"
#include "game/meta/land/Popup_NewLandUnlocked.h"
#include "game/meta/land/State_Map.h"
#include "game/race/Playground.h"
#include "game/race/pieces/ColliderEvents.h"
#include "platform/loading/ZelAnalytics.h"

namespace Zel {

State_Land* State_Land::Open() {
  return Lumora::GameManager::OpenState<State_Land>(false);
}

void State_Land::Setup(int landId) {
  const int last = Land::LastUnlocked();
  if (landId > last) {
    // A land the keys do not open yet is not for sale: show the newest open one.
    Engine::Log::Warning("[Land] land " + std::to_string(landId) + " is not open; showing land " +
                         std::to_string(last));
    landId = last;
  }
  landId_ = landId;
  // The race behind the main screen has no place on a land.
  Playground::Clear();
  Land::Load(landId);
  Lumora::UiShowHide::ShowAll(&GetTransform());
}

void State_Land::OnStart() {
  StartRoutine(StartSequence());
}

Engine::Routine State_Land::StartSequence() {
  Profile::SetLandVisited(true);
  Lumora::AudioManager::PlayMusic(music, musicVolume, musicFadeIn, musicFadeOut);
  // A map entry may have asked for its land already.
  if (landId_ < 0) Setup(Land::LastUnlocked());
  if (Lumora::GameManager::Canvas)
    Lumora::GameManager::Canvas->worldCamera = Engine::Camera::Main();
  if (unlockFirstItem)
    unlockFirstItem->onClick.Add([self = Engine::Ref<State_Land>(this)] {
      if (self) self->TutorialPress();
    });
  if (backButton)
    backButton->onClick.Add([self = Engine::Ref<State_Land>(this)] {
      if (self) self->Back();
    });
  if (mapButton) mapButton->onClick.Add([] { State_Map::Open(); });
  if (shopButton) shopButton->SetActive(false);
  co_await Engine::WaitSeconds(kTutorialDelay);
  ToggleTutorial(!Profile::LandTutorialDisplayed());
  ZelAnalytics::SwitchScene("land");
  const int last = Land::LastUnlocked();
  if (!tutorialShown_ && last > Profile::GetInt(kShownLandKey, 0))
    Lumora::GameManager::OpenPopup<Popup_NewLandUnlocked>();
  if (last > Profile::GetInt(kShownLandKey, 0)) Profile::SetInt(kShownLandKey, last);
}

void State_Land::ToggleTutorial(bool show) {
  // Nothing to unlock (every item is bought already): the tutorial would wait for ever.
  if (show && !TutorialItem()) show = false;
  tutorialShown_ = show;
  for (auto& o : hideOnTutorial)
    if (o) o->SetActive(!show);
  for (auto& o : showOnTutorial)
    if (o) o->SetActive(show);
  if (playerController) playerController->GetSceneObject()->SetActive(!show);
  // The switched-off controller no longer slows a glide left from a drag: stopped here, or the
  // camera would slide away from the item the tutorial points at.
  if (show) {
    UiLandPlayerController::blendedDelta = glm::vec2(0);
    UiLandPlayerController::blendedDeltaDest = glm::vec2(0);
  }
  if (shopButton)
    shopButton->SetActive(!show && Profile::Level() >= Config::UnlockFeatures().shopUnlockLevel);
  if (show) PlaceTutorialButton();
}

LandItem* State_Land::TutorialItem() {
  if (!Land::current) return nullptr;
  LandItem* first = nullptr;
  for (LandItem* item : Land::current->GetSceneObject()->GetComponentsInChildren<LandItem>())
    if (item->UpgradeIndex() < 0 && (!first || item->Id() < first->Id())) first = item;
  return first;
}

void State_Land::PlaceTutorialButton() {
  LandItem* item = TutorialItem();
  Engine::Camera* camera = Engine::Camera::Main();
  if (!item || !camera || !unlockFirstItem) return;
  auto* rect = Engine::RectTransform::Of(unlockFirstItem->GetSceneObject());
  auto* parent =
      rect ? Engine::RectTransform::Of(unlockFirstItem->GetSceneObject()->Parent()) : nullptr;
  if (!parent) return;
  const glm::vec3 screen = camera->WorldToScreenPoint(item->GetTransform().Position());
  const Engine::Canvas* canvas = unlockFirstItem->GetComponentInParent<Engine::Canvas>();
  const Engine::Component* eventCamera =
      canvas && canvas->EffectiveRenderMode() != Engine::Canvas::RenderMode::ScreenSpaceOverlay
          ? canvas->worldCamera.Get()
          : nullptr;
  glm::vec2 local{0};
  if (Engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*parent, glm::vec2(screen),
                                                                       eventCamera, local))
    rect->SetAnchoredPosition(local);
}

void State_Land::TutorialPress() {
  if (!tutorialShown_) return;
  // The button sits over the first item: the click goes to what lies under the finger.
  ColliderEvents::CheckClicked();
  Profile::SetLandTutorialDisplayed(true);
  ToggleTutorial(false);
  Lumora::UiShowHide::ShowAll(&GetTransform());
}

void State_Land::Back() {
  // Opened with no history (a fresh start), back still has to lead home.
  if (Lumora::GameManager::typeStack.size() > 1)
    GameState::Back();
  else
    Lumora::GameManager::OpenState<State_Main>(true);
}

void State_Land::OnLateFrame() {
  Engine::Camera* camera = Engine::Camera::Main();
  if (!camera || !Land::current) return;
  const auto& settings = Config::StaticData().metaCamera;
  Engine::Transform& t = camera->GetTransform();
  glm::vec3 p = t.Position();
  const float dt = Engine::Time::DeltaTime();
  const glm::vec2 velocity = UiLandPlayerController::blendedDelta;
  p.x = std::clamp(p.x + velocity.x * dt, settings.minRange.x, settings.maxRange.x);
  p.z = std::clamp(p.z + velocity.y * dt, settings.minRange.y, settings.maxRange.y);
  p.y = settings.zoom;
  t.SetPosition(p);
  if (glm::length(settings.forward) > 0) t.LookAt(p + settings.forward);
  cameraPosition = p;
  if (tutorialShown_) PlaceTutorialButton();
}

}  // namespace Zel
