#pragma once
#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/race/UiPlayerControllerBase.h"

namespace Zel {

class Player;

// Teaches the one-touch controls in a new player's first races: at the moment a move applies it
// shows an animated hand and a short line (hold to walk, release to roll, press on the ground to
// jump, hold in the air for the parachute), and a hint when the runner stands still. Each hint
// shows until the player has done its move once; that is kept in the settings, so later races
// stay clean. SKIP ends the whole tutorial.
class RaceTutorial : public Engine::Component {
 public:
  enum class Step { None = -1, Walk = 0, Roll = 1, Jump = 2, Parachute = 3, Stuck = 4 };
  static constexpr int kSteps = 5;
  // How the hand moves for a step.
  enum class Gesture { Hold = 0, Release = 1, Tap = 2 };

  Engine::Ref<Engine::CanvasGroup> panel;  // the hint: faded in and out
  Engine::Ref<Engine::UI::Text> label;
  Engine::Ref<Engine::RectTransform> hand;
  Engine::Ref<Engine::SceneObject> pressMark;  // the ring under a pressing finger
  Engine::Ref<Engine::UI::Button> skipButton;
  // Seconds of walking before the roll hint, of rolling on the ground before the jump hint, and
  // of standing still before the stand-still hint.
  float rollAfter = 1.2f;
  float jumpAfter = 0.4f;
  float stuckAfter = 1.5f;
  float stuckSpeed = 0.6f;  // m/s below which the runner counts as standing still
  float minShowSeconds = 0.8f;
  float fadeSeconds = 0.2f;
  ZEL_FIELDS(Engine::Component, panel, label, hand, pressMark, skipButton, rollAfter, jumpAfter,
             stuckAfter, stuckSpeed, minShowSeconds, fadeSeconds)

  // Progress in the settings store ("Tutorial." followed by the step's name).
  static bool IsDone(Step step);
  static void MarkDone(Step step);
  static bool AllDone();
  static void Skip();  // marks every step done
  static void ResetProgress();
  static std::string KeyOf(Step step);
  static const char* TextOf(Step step);
  static Gesture GestureOf(Step step);

  Step Shown() const { return shown_; }
  // The step the race asks for now, whatever is on screen.
  Step Wanted() const;

  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void OnPhysicsStep() override;

 private:
  // This race's copy of the progress: read once, written through (the store is not read on
  // every physics step).
  bool Done(Step step) const;
  void Mark(Step step);
  void SkipHere();  // SKIP: every lesson done, here and in the store
  void Observe(Player& p, float dt);
  void Show(Step step);
  void Animate(float dt);
  void OnController(UiPlayerControllerBase::State s);

  std::array<bool, kSteps> done_{};
  Step shown_ = Step::None;
  float shownFor_ = 0;
  float alpha_ = 0;
  float gestureTime_ = 0;
  float walkingFor_ = 0;
  float rollingOnGroundFor_ = 0;
  float stillFor_ = 0;
  bool rollingOnGround_ = false;  // at the last physics step, with the finger up
  bool stuckHinted_ = false;
  bool finished_ = false;  // every step done: nothing more to show in this race
  glm::vec2 handRest_{0};
};

}  // namespace Zel
