#pragma once
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "frame/GameState.h"
#include "game/meta/presenters/UiGemFlight.h"

namespace Zel {

// The screen that ends every campaign race: the finishing order with the rank prizes, the race's
// gems counted up, an ad claim that multiplies them, and the one payment of the race total into
// the profile when the player leaves.
class State_Win : public Lumora::GameState {
 public:
  Engine::Ref<Engine::UI::Text> title;
  Engine::Ref<Engine::UI::Button> adButton;
  Engine::Ref<Engine::UI::Button> noButton;
  Engine::Ref<Engine::SceneObject> nextButtonParent;
  Engine::Ref<Engine::UI::Button> nextButton;
  Engine::Ref<Engine::UI::Text> rewardGemLabel;
  Engine::Ref<Engine::UI::Text> rewardAddetiveGemLabel;
  std::vector<Engine::Ref<Engine::UI::Text>> names;
  std::vector<Engine::Ref<Engine::UI::Text>> prizes;
  Engine::Ref<Engine::SceneObject> phase_1;
  Engine::Ref<Engine::SceneObject> phase_2;
  // Shown instead of the celebration when the player did not finish first.
  Engine::Ref<Engine::SceneObject> failed;
  // The reward counter's icon: each counted part of the reward flies into it as gems.
  Engine::Ref<UiGemFlight> gemFlight;
  ZEL_FIELDS(Lumora::GameState, title, adButton, noButton, nextButtonParent, nextButton,
             rewardGemLabel, rewardAddetiveGemLabel, names, prizes, phase_1, phase_2, failed,
             gemFlight)

  std::function<void()> onNext;

  void Setup(std::function<void()> onNext);
  // Pays the race total and hands back after a short delay; runs once.
  void Back() override;

  // The race total as it stands: rank prize, track gems and end-zone gems.
  static int RaceTotal();

  void OnStart() override;

  // Observable progress (tests and the campaign's autopilot).
  bool CountUpDone() const { return countUpDone_; }
  bool Claimed() const { return claimed_; }
  bool Left() const { return left_; }
  int Paid() const { return paid_; }

 private:
  Engine::Routine Begin();
  // Rolls the reward counter from start to goal while gems fly in from the rectangle of from.
  Engine::Routine CountUp(int start, int goal, Engine::Component* from,
                          std::function<void()> complete);
  Engine::Routine Claim();
  void FillNames();
  void ShowChoice();

  bool countUpDone_ = false;
  bool claiming_ = false;
  std::optional<bool> claimResult_;
  bool claimed_ = false;
  bool left_ = false;
  int paid_ = 0;
};

}  // namespace Zel
