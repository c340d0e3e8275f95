/*
 * Teaches the controls during play by showing one hint at a time, with a text, a moving hand and a
 * skip button. Physics steps feed Observe, which marks steps as done from what the player's runner
 * does, whether or not a hint was shown, and keeps the timers that Wanted reads. Each frame Wanted
 * picks the hint that fits the moment, Show switches to it and Animate fades and moves it.
 * Progress is saved in the key-value store and copied into done_ at the start, so the checks
 * during play need not read the store.
 */
#include "game/race/tutorial/RaceTutorial.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/device/KeyValueStore.h"
#include "game/race/Parachute.h"
#include "game/race/Player.h"
#include "game/race/Playground.h"
#include "game/race/State_Playing.h"

namespace Zel {

namespace {
// Indexed by the step's number, so the order must match the Step values. The names are part of the
// saved keys: changing one makes players see that step again.
constexpr const char* kNames[RaceTutorial::kSteps] = {"Walk", "Roll", "Jump", "Parachute", "Stuck"};

float Smooth(float t) {
  // The clamp is needed, as Animate passes values outside 0 to 1 and counts on getting 0 or 1
  // back. Inside the range the curve is flat at both ends: 0.25 gives about 0.16 and 0.5 gives
  // 0.5.
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}
}  // namespace

std::string RaceTutorial::KeyOf(Step step) {
  const int i = static_cast<int>(step);
  if (i < 0 || i >= kSteps) return {};
  return std::string("Tutorial.") + kNames[i];
}

const char* RaceTutorial::TextOf(Step step) {
  switch (step) {
    case Step::Walk:
      return "HOLD TO WALK";
    case Step::Roll:
      return "RELEASE TO ROLL";
    case Step::Jump:
      return "PRESS ON THE GROUND TO JUMP";
    case Step::Parachute:
      return "HOLD IN THE AIR TO OPEN THE PARACHUTE";
    case Step::Stuck:
      return "STANDING STILL? HOLD TO WALK";
    default:
      return "";
  }
}

RaceTutorial::Gesture RaceTutorial::GestureOf(Step step) {
  switch (step) {
    case Step::Roll:
      return Gesture::Release;
    case Step::Jump:
      return Gesture::Tap;
    default:
      return Gesture::Hold;
  }
}

bool RaceTutorial::IsDone(Step step) {
  const std::string key = KeyOf(step);
  // A step outside the range has an empty key and counts as done, so it is never asked for or
  // saved.
  return key.empty() || Engine::KeyValueStore::Main().GetInt(key, 0) > 0;
}

void RaceTutorial::MarkDone(Step step) {
  const std::string key = KeyOf(step);
  if (!key.empty() && !IsDone(step)) Engine::KeyValueStore::Main().SetInt(key, 1);
}

bool RaceTutorial::AllDone() {
  for (int i = 0; i < kSteps; ++i)
    if (!IsDone(static_cast<Step>(i))) return false;
  return true;
}

// Writes only to the store. A tutorial already running keeps its own done_ flags, which is why
// SkipHere sets those as well.
void RaceTutorial::Skip() {
  for (int i = 0; i < kSteps; ++i) MarkDone(static_cast<Step>(i));
}

void RaceTutorial::ResetProgress() {
  for (int i = 0; i < kSteps; ++i)
    Engine::KeyValueStore::Main().DeleteKey(KeyOf(static_cast<Step>(i)));
}

bool RaceTutorial::Done(Step step) const {
  const int i = static_cast<int>(step);
  return i < 0 || i >= kSteps || done_[i];
}

void RaceTutorial::Mark(Step step) {
  const int i = static_cast<int>(step);
  if (i < 0 || i >= kSteps || done_[i]) return;
  done_[i] = true;
  // Saved at once, so the step stays learned even if the race is left early.
  MarkDone(step);
}

void RaceTutorial::SkipHere() {
  Skip();
  // The flags must be set before Show, which works out from them that the whole tutorial is
  // finished.
  for (bool& d : done_) d = true;
  Show(Step::None);
}

void RaceTutorial::OnCreate() {
  // The resting place is taken once, before any animation; Animate adds its offset to it each
  // time, so the hand does not drift.
  if (hand) handRest_ = hand->AnchoredPosition();
  if (panel) panel->alpha = 0;
  if (label) label->text.clear();
  if (pressMark) pressMark->SetActive(false);
  if (skipButton) {
    skipButton->GetSceneObject()->SetActive(false);
    // The handler holds a reference and tests it, so a click after this component is gone does
    // nothing.
    skipButton->onClick.Add([self = Engine::Ref<RaceTutorial>(this)] {
      if (self) self->SkipHere();
    });
  }
}

void RaceTutorial::OnStart() {
  for (int i = 0; i < kSteps; ++i) done_[i] = IsDone(static_cast<Step>(i));
  finished_ = std::all_of(done_.begin(), done_.end(), [](bool d) { return d; });
  auto* playing = GetComponentInParent<State_Playing>();
  if (playing && playing->controller)
    playing->controller->onStateChanged.Add(
        [self = Engine::Ref<RaceTutorial>(this)](UiPlayerControllerBase::State s) {
          if (self) self->OnController(s);
        });
}

void RaceTutorial::OnController(UiPlayerControllerBase::State s) {
  // A press while rolling on the ground is a jump; the snapshot is from before the press.
  if (s == UiPlayerControllerBase::State::Down && rollingOnGround_) Mark(Step::Jump);
}

void RaceTutorial::OnPhysicsStep() {
  if (finished_) return;
  if (Player* p = Playground::player.Get()) Observe(*p, Engine::Time::FixedDeltaTime());
}

void RaceTutorial::Observe(Player& p, float dt) {
  using Mode = Player::StateMode;
  if (p.State == Mode::Walking) Mark(Step::Walk);
  if (p.State == Mode::Rolling && !p.pointerIsDown) Mark(Step::Roll);
  if (p.parachute && p.parachute->state == Parachute::StateMode::Open) Mark(Step::Parachute);
  // The stand-still hint has done its work once the runner moves off under the finger again.
  if (stuckHinted_ && p.State == Mode::Walking) Mark(Step::Stuck);

  // The timers measure unbroken stretches: one step in another state sets them back to 0.
  walkingFor_ = p.State == Mode::Walking && p.isGrounded ? walkingFor_ + dt : 0;
  // Kept between steps for OnController, since the press itself may already have changed the
  // runner's state by the time it is called.
  rollingOnGround_ = p.State == Mode::Rolling && p.isGrounded && !p.pointerIsDown;
  rollingOnGroundFor_ = rollingOnGround_ ? rollingOnGroundFor_ + dt : 0;
  const bool still = p.State != Mode::Finished && !p.pointerIsDown && !p.IgnoreInput &&
                     glm::length(p.CurrentVelocity()) < stuckSpeed;
  stillFor_ = still ? stillFor_ + dt : 0;
}

// The order of the checks is the order of importance, and the first match wins. The walk step
// holds back all the others until it is done, and its own hint shows only while the runner is
// Ready.
RaceTutorial::Step RaceTutorial::Wanted() const {
  using Mode = Player::StateMode;
  Player* p = Playground::player.Get();
  if (!p || finished_ || p->State == Mode::Finished || p->LevelEndEntered || p->IgnoreInput)
    return Step::None;
  if (!Done(Step::Walk)) return p->State == Mode::Ready ? Step::Walk : Step::None;
  // Comes before roll and jump because the chance lasts only while the runner is in the air.
  if (!Done(Step::Parachute) && !p->isGrounded && !p->pointerIsDown && p->CanParachute())
    return Step::Parachute;
  if (!Done(Step::Roll) && walkingFor_ >= rollAfter) return Step::Roll;
  // Jumping is taught only after rolling, as the jump is a press made while rolling on the ground.
  if (!Done(Step::Jump) && Done(Step::Roll) && rollingOnGroundFor_ >= jumpAfter) return Step::Jump;
  if (!Done(Step::Stuck) && stillFor_ >= stuckAfter) return Step::Stuck;
  return Step::None;
}

void RaceTutorial::Show(Step step) {
  // Stays set once the hint has been shown, so walking off later marks the step done; walking
  // without having seen the hint does not.
  if (step == Step::Stuck) stuckHinted_ = true;
  shown_ = step;
  shownFor_ = 0;
  // Starts the gesture from its beginning for the new hint.
  gestureTime_ = 0;
  if (step != Step::None && label) label->text = TextOf(step);
  if (skipButton) skipButton->GetSceneObject()->SetActive(step != Step::None);
  if (std::all_of(done_.begin(), done_.end(), [](bool d) { return d; })) finished_ = true;
}

void RaceTutorial::OnFrame() {
  // Unscaled time keeps the hints moving at normal speed when game time is slowed or stopped.
  const float dt = Engine::Time::UnscaledDeltaTime();
  if (shown_ != Step::None) shownFor_ += dt;
  const Step want = Wanted();
  if (shown_ != Step::None && Done(shown_)) {
    Show(Step::None);  // done: off at once, the player needs the view
  } else if (want != shown_ && (shown_ == Step::None || shownFor_ >= minShowSeconds)) {
    Show(want);
  }
  Animate(dt);
}

void RaceTutorial::Animate(float dt) {
  const float target = shown_ != Step::None ? 1.0f : 0.0f;
  // Moves alpha towards its target by at most dt / fadeSeconds: with a fade of 0.25 s and a frame
  // of 0.05 s that is 0.2, so five frames. The floor of 0.01 prevents division by zero.
  alpha_ += std::clamp(target - alpha_, -dt / std::max(fadeSeconds, 0.01f),
                       dt / std::max(fadeSeconds, 0.01f));
  if (panel) panel->alpha = alpha_;
  if (shown_ == Step::None || !hand) {
    if (pressMark) pressMark->SetActive(false);
    return;
  }
  gestureTime_ += dt;
  // Lift 0 is the finger on the glass, 1 is the hand raised off it.
  float lift = 0;
  switch (GestureOf(shown_)) {
    case Gesture::Hold: {  // comes down and stays pressed
      const float u = std::fmod(gestureTime_, 1.6f) / 1.6f;
      // Over 1.6 s the hand comes down for 0.4 s, stays pressed until 1.36 s and lifts in the last
      // 0.24 s.
      lift = u < 0.25f ? 1 - Smooth(u / 0.25f) : u < 0.85f ? 0 : Smooth((u - 0.85f) / 0.15f);
      break;
    }
    case Gesture::Release: {  // pressed, then lets go
      const float u = std::fmod(gestureTime_, 1.6f) / 1.6f;
      // Pressed for 0.56 s, then raised by 0.96 s. From there to 1.44 s the last term passes a
      // negative value to Smooth, which gives 0 and holds the lift at 1 until the hand comes down
      // again.
      lift = u < 0.35f ? 0 : u < 0.6f ? Smooth((u - 0.35f) / 0.25f) : 1 - Smooth((u - 0.9f) / 0.1f);
      break;
    }
    case Gesture::Tap: {  // a quick press and up
      const float u = std::fmod(gestureTime_, 0.9f) / 0.9f;
      // Down by 0.135 s, pressed until 0.27 s and up again by 0.45 s; for the rest of the 0.9 s
      // the clamp in Smooth keeps the hand raised.
      lift = u < 0.15f ? 1 - Smooth(u / 0.15f) : u < 0.3f ? 0 : Smooth((u - 0.3f) / 0.2f);
      break;
    }
  }
  hand->SetAnchoredPosition(handRest_ + glm::vec2(0, 46 * lift));
  // The raised hand is higher and larger: lift 0.5 puts it 23 units up at scale 0.93, and lift 0
  // at its resting place at 0.86.
  hand->GetTransform().SetLocalScale(glm::vec3(0.86f + 0.14f * lift));
  if (pressMark) pressMark->SetActive(lift < 0.05f);
}

}  // namespace Zel
