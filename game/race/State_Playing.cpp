/*
 * Runs one race from the playing screen: OnStart connects the runner and the touch control, then
 * starts the race, and the frame and physics callbacks pass input on. The end of the race and the
 * wish to leave both go out through the play information's callbacks, which get a function that
 * closes this state. The callbacks made here on behalf of the state hold a reference and test it,
 * since they may run after it is gone.
 */
#include "game/race/State_Playing.h"

#include "engine/core/Time.h"
#include "frame/AudioManager.h"
#include "frame/GameManager.h"
#include "game/data/Profile.h"
#include "game/data/factory/Factory.h"
#include "game/data/info/PlayInfo.h"
#include "game/race/Playground.h"
#include "game/race/RaceFeedback.h"
#include "platform/loading/ZelAnalytics.h"
#include "services/analytics/Analytics.h"

namespace Zel {

void State_Playing::OnCreate() {
  if (pauseButton)
    pauseButton->onClick.Add([self = Engine::Ref<State_Playing>(this)] {
      if (self) self->Back();
    });
}

void State_Playing::OnStart() {
  SetVisible(true);
  Infrastructure::Analytics::Level::Start("campaign", Profile::Level());
  Lumora::AudioManager::PlayMusic(1, 2, 2, 1);
  if (Player* p = Playground::player.Get()) {
    // Connected before Go, so no change of state during the start is missed.
    p->OnStateChanged.Add([self = Engine::Ref<State_Playing>(this)](Player::StateMode s) {
      if (self && s == Player::StateMode::Finished) self->GameFinished();
    });
  }
  Playground::Go();
  RaceFeedback::Play(Factory::Sounds().start);
  startedAt = Engine::Time::TimeSinceStart();
  if (controller) {
    // The finger's press and release reach the runner through its press record, at the next
    // physics step, as every driver's do.
    controller->onStateChanged.Add([](Press s) {
      Player* p = Playground::player.Get();
      // Hold is left out here because OnPhysicsStep adds it on every step while the finger stays
      // down; passing it on here too would record it twice.
      if (p && s != Press::Hold) p->press.Add(s);
    });
  }
  ZelAnalytics::SwitchScene("race");
  started_ = true;
}

void State_Playing::OnFrame() {
  if (controller && Playground::player) controller->SetDisabled(Playground::player->IgnoreInput);
}

void State_Playing::OnPhysicsStep() {
  if (controller && controller->CurrentState == Press::Hold)
    if (Player* p = Playground::player.Get()) p->press.Add(Press::Hold);
}

void State_Playing::OnApplicationPause(bool paused) {
  // Only a running race with nothing over it: an open popup (the pause popup itself, an offer)
  // already holds the player's attention.
  if (!paused || finished_ || !started_ || Lumora::GameManager::CurrentPopup()) return;
  // Another state on top means the race is not what the player sees.
  if (Lumora::GameManager::CurrentState.Get() != this) return;
  Back();
}

void State_Playing::GameFinished() {
  // Set before onWin runs, so a second Finished cannot report the win again.
  if (finished_) return;
  finished_ = true;
  auto close = [self = Engine::Ref<State_Playing>(this)] {
    if (self) Lumora::GameManager::Back(self.Get());
  };
  if (PlayInfo::onWin) PlayInfo::onWin(close);
}

// The race is left only on a yes from onLeave; with no onLeave set, it is left at once.
void State_Playing::Back() {
  auto answer = [self = Engine::Ref<State_Playing>(this)](bool yes) {
    if (yes && self) Lumora::GameManager::Back(self.Get());
  };
  if (PlayInfo::onLeave)
    PlayInfo::onLeave(answer);
  else
    answer(true);
}

}  // namespace Zel
