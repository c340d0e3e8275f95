#include "game/flow/ScreenPilot.h"

#include "engine/core/EngineLoop.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "frame/GameManager.h"
#include "game/data/Profile.h"
#include "game/data/info/PlayInfo.h"
#include "game/flow/State_Main.h"
#include "game/flow/result/State_Win.h"
#include "game/meta/inventory/Popup_InventoryReward.h"
#include "game/race/AutoPilot.h"
#include "game/race/Playground.h"
#include "game/race/RaceReporter.h"
#include "platform/loading/Popup_Internet.h"
#include "platform/scenes/Popup_SceneLoading.h"

namespace Zel {

namespace {
// A second press on the same screen only after this long (the first one may have landed on a
// screen still sliding in).
constexpr double kRetrySeconds = 3;
// A popup nobody answers is closed with the back key after this long.
constexpr double kPopupPatience = 1;
}  // namespace

ScreenPilot* ScreenPilot::Install(int races, bool press) {
  Engine::SceneObject* o = Engine::SceneObject::Create("ScreenPilot");
  o->SetHidden(true);
  o->SetKeepAcrossLoads(true);
  auto* pilot = o->AddComponent<ScreenPilot>();
  pilot->races = races;
  pilot->press = press;
  return pilot;
}

void ScreenPilot::OnCreate() {
  openedId_ = Lumora::GameManager::OnOpenState.Add(
      [self = Engine::Ref<ScreenPilot>(this)](Lumora::GameState* screen) {
        if (self) self->OnOpened(screen);
      });
}

void ScreenPilot::OnDestroy() {
  Lumora::GameManager::OnOpenState.Remove(openedId_);
}

void ScreenPilot::OnOpened(Lumora::GameState* screen) {
  if (auto* playing = dynamic_cast<State_Playing*>(screen)) {
    playing_ = playing;
    if (press) {
      glm::vec2 centre(Engine::Screen::Width() * 0.5f, Engine::Screen::Height() * 0.45f);
      AutoPilot::Attach(Playground::player.Get(), centre);
    }
    return;
  }
  if (dynamic_cast<State_Win*>(screen)) {
    // The play information still describes the race just finished.
    Engine::Input::SetSource(finger_);
    result_ = RaceResult::OfFinishedRace(playing_.Get());
    result_.withProfile = true;
    gemsBefore_ = Profile::Gems();
    pending_ = true;
    return;
  }
  if (dynamic_cast<State_Main*>(screen) && pending_) Report();
}

void ScreenPilot::Report() {
  pending_ = false;
  result_.gems = Profile::Gems();
  result_.keys = Profile::Keys();
  result_.paid = result_.gems - gemsBefore_;
  Profile::SaveNow();  // a result reported is a result on disk
  RaceReporter::Report(result_);
  ++finished;
  if (races > 0 && finished >= races) Engine::EngineLoop::Get().Quit();
}

void ScreenPilot::OnFrame() {
  if (!press) return;
  const double now = Engine::Time::UnscaledTime();
  Lumora::GameState* popup = Lumora::GameManager::CurrentPopup();
  if (popup) {
    if (dynamic_cast<Popup_SceneLoading*>(popup)) return;
    if (popup_.Get() != popup) {
      popup_ = popup;
      popupSince_ = now;
    } else if (now - popupSince_ > kPopupPatience) {
      // The inventory reward ignores the back key: it is let go by its no-thanks button.
      auto* reward = dynamic_cast<Popup_InventoryReward*>(popup);
      // The connection popup ignores the back key too; its button closes it once the network
      // is back, and only shakes before.
      auto* offline = dynamic_cast<Popup_Internet*>(popup);
      if (offline) {
        if (offline->backButton) Tap(offline->backButton.Get());
      } else if (!reward) {
        Engine::Input::SetSource(finger_);
        finger_->Back();
      } else if (!reward->Closing() && reward->loseIt) {
        Tap(reward->loseIt.Get());
      }
      popupSince_ = now;
    }
    return;
  }
  Lumora::GameState* state = Lumora::GameManager::CurrentState.Get();
  if (!state || (tapped_.Get() == state && now - tappedAt_ < kRetrySeconds)) return;
  if (auto* main = dynamic_cast<State_Main*>(state)) {
    if (main->StartLive() && main->startButton) {
      TapStart(*main);
      tapped_ = state;
      tappedAt_ = now;
    }
    return;
  }
  if (auto* win = dynamic_cast<State_Win*>(state)) {
    Engine::UI::Button* no = win->noButton.Get();
    if (!win->Left() && no && no->GetSceneObject()->ActiveInHierarchy() && no->IsInteractable()) {
      Tap(no);
      tapped_ = state;
      tappedAt_ = now;
    }
  }
}

void ScreenPilot::TapStart(State_Main& main) {
  auto* rect = Engine::RectTransform::Of(main.startButton->GetSceneObject());
  if (!rect) return;
  // The first point of the open track from the middle of the start area down: the panels over
  // it keep their taps.
  auto corners = rect->GetWorldCorners();
  glm::vec2 p = (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
  while (p.y > corners[0].y + 10 && main.OnPanel(p)) p.y -= 20;
  Engine::Input::SetSource(finger_);
  finger_->Tap(p);
}

void ScreenPilot::Tap(Engine::Component* control) {
  auto* rect = Engine::RectTransform::Of(control->GetSceneObject());
  if (!rect) return;
  auto corners = rect->GetWorldCorners();
  glm::vec2 centre = (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
  Engine::Input::SetSource(finger_);
  finger_->Tap(centre);
}

}  // namespace Zel
