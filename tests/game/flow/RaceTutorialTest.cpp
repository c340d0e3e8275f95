#include "FlowFixture.h"
#include "game/flow/CampainLogic.h"
#include "game/flow/State_Main.h"
#include "game/flow/result/Popup_Pause.h"
#include "game/race/Parachute.h"
#include "game/race/Player.h"
#include "game/race/State_Playing.h"
#include "game/race/tutorial/RaceTutorial.h"

namespace FlowTest {

using Lumora::GameManager;
using Zel::RaceTutorial;
using Step = Zel::RaceTutorial::Step;

class Tutorial : public FlowFixture {
 protected:
  // A campaign race opened from the main screen, as a finger would start it.
  Zel::State_Playing* StartRace() {
    auto* main = dynamic_cast<Zel::State_Main*>(GameManager::CurrentState.Get());
    if (!main) main = GameManager::OpenState<Zel::State_Main>();
    EXPECT_TRUE(Until([&] { return main->StartLive() && !GameManager::CurrentPopup(); }, 8));
    Zel::CampainLogic::StartGame();
    Zel::State_Playing* playing = nullptr;
    EXPECT_TRUE(Until(
        [&] {
          playing = dynamic_cast<Zel::State_Playing*>(GameManager::CurrentState.Get());
          return playing && Zel::Playground::player && !GameManager::CurrentPopup();
        },
        5));
    Frames(2);
    return playing;
  }
  RaceTutorial* TutorialOf(Zel::State_Playing* playing) {
    return playing ? playing->GetComponentInChildren<RaceTutorial>() : nullptr;
  }
  glm::vec2 Touch(Zel::State_Playing* playing) { return CentreOf(playing->controller.Get()); }
  // Home through the pause popup, for the next race.
  void LeaveRace() {
    Finger().Back();
    Frames(2);
    auto* pause = dynamic_cast<Zel::Popup_Pause*>(GameManager::CurrentPopup());
    ASSERT_NE(pause, nullptr);
    pause->homeButton->onClick.Invoke();
    ASSERT_TRUE(
        Until([] { return dynamic_cast<Zel::State_Main*>(GameManager::CurrentState.Get()); }, 5));
  }
  // Runs until the tutorial shows this hint (with its line on screen) or the time is up.
  bool UntilShown(RaceTutorial* t, Step step, double seconds) {
    return Until([&] { return t->Shown() == step && t->panel->alpha > 0.99f; }, seconds);
  }
};

// A new player's first races, played with the finger: each hint appears when its move applies,
// goes as soon as the move is made, and never returns in a later race; only the stand-still hint
// is left for the second race, whose runner waits at the start line.
TEST_F(Tutorial, TeachesEachMoveOnceThroughTheFingerOverTheFirstRaces) {
  Zel::State_Playing* playing = StartRace();
  ASSERT_NE(playing, nullptr);
  RaceTutorial* t = TutorialOf(playing);
  ASSERT_NE(t, nullptr);
  Zel::Player* runner = Zel::Playground::player.Get();
  ASSERT_NE(runner, nullptr);
  const glm::vec2 touch = Touch(playing);

  ASSERT_TRUE(UntilShown(t, Step::Walk, 1));
  EXPECT_EQ(t->label->text, "HOLD TO WALK");
  EXPECT_TRUE(t->skipButton->GetSceneObject()->ActiveInHierarchy());
  // The hand moves: it is not where it was a third of a second ago.
  const glm::vec2 handBefore = t->hand->AnchoredPosition();
  Seconds(0.3);
  EXPECT_NE(t->hand->AnchoredPosition(), handBefore);

  // The hint lets the finger through to the touch area.
  Finger().Press(touch);
  ASSERT_TRUE(Until([&] { return runner->State == Zel::Player::StateMode::Walking; }, 1));
  Frames(2);
  EXPECT_TRUE(RaceTutorial::IsDone(Step::Walk));
  EXPECT_EQ(t->Shown(), Step::None);

  ASSERT_TRUE(UntilShown(t, Step::Roll, 4));
  EXPECT_EQ(t->label->text, "RELEASE TO ROLL");
  Finger().Release();
  Frames(3);
  EXPECT_TRUE(RaceTutorial::IsDone(Step::Roll));

  ASSERT_TRUE(UntilShown(t, Step::Jump, 10));
  EXPECT_EQ(t->label->text, "PRESS ON THE GROUND TO JUMP");
  const float vyBefore = runner->CurrentVelocity().y;
  Finger().Tap(touch);
  Frames(3);
  EXPECT_TRUE(RaceTutorial::IsDone(Step::Jump));
  EXPECT_GT(runner->CurrentVelocity().y, vyBefore + 3) << "the tap jumped";

  // Falling from the jump with the finger up: the parachute hint, then a hold opens it.
  ASSERT_TRUE(UntilShown(t, Step::Parachute, 6));
  EXPECT_EQ(t->label->text, "HOLD IN THE AIR TO OPEN THE PARACHUTE");
  Finger().Press(touch);
  ASSERT_TRUE(Until([&] { return RaceTutorial::IsDone(Step::Parachute); }, 1));
  EXPECT_EQ(runner->parachute->state, Zel::Parachute::StateMode::Open);
  Frames(2);
  EXPECT_EQ(t->Shown(), Step::None);
  Finger().Release();
  EXPECT_FALSE(RaceTutorial::IsDone(Step::Stuck));
  LeaveRace();

  // Second race: the moves are known; standing at the start line brings the stand-still hint,
  // and walking off ends it for good.
  playing = StartRace();
  t = TutorialOf(playing);
  ASSERT_NE(t, nullptr);
  Frames(30);
  EXPECT_EQ(t->Shown(), Step::None) << "no move hint once done";
  ASSERT_TRUE(UntilShown(t, Step::Stuck, 3));
  EXPECT_EQ(t->label->text, "STANDING STILL? HOLD TO WALK");
  Finger().Press(Touch(playing));
  Frames(3);
  EXPECT_TRUE(RaceTutorial::AllDone());
  Finger().Release();
  LeaveRace();

  // Third race: nothing is shown at all, even standing still.
  playing = StartRace();
  t = TutorialOf(playing);
  Seconds(4);
  EXPECT_EQ(t->Shown(), Step::None);
  EXPECT_EQ(t->panel->alpha, 0);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

// SKIP takes its own tap (the runner stays at the start line) and ends every hint for good.
TEST_F(Tutorial, SkipEndsTheTutorialWithoutPressingTheRunner) {
  Zel::State_Playing* playing = StartRace();
  ASSERT_NE(playing, nullptr);
  RaceTutorial* t = TutorialOf(playing);
  ASSERT_TRUE(UntilShown(t, Step::Walk, 1));
  Finger().Tap(CentreOf(t->skipButton.Get()));
  Frames(3);
  EXPECT_EQ(Zel::Playground::player->State, Zel::Player::StateMode::Ready);
  EXPECT_TRUE(RaceTutorial::AllDone());
  EXPECT_EQ(t->Shown(), Step::None);
  EXPECT_FALSE(t->skipButton->GetSceneObject()->ActiveSelf());
  Seconds(3);
  EXPECT_EQ(t->Shown(), Step::None);
}

}  // namespace FlowTest
