#include <set>

#include "ResultFixture.h"
#include "game/data/factory/Factory.h"
#include "game/flow/result/State_Win.h"
#include "game/meta/presenters/UiResourcePresenter.h"

namespace ResultTest {

using Zel::PlayInfo;
using Zel::State_Win;

class WinState : public ResultFixture {
 protected:
  State_Win* Open(int rank, int grabbed, int endZone, int prize) {
    PlayInfo::stats.rank = rank;
    PlayInfo::stats.grabbedGems = grabbed;
    PlayInfo::stats.grabGemsEndLevel = endZone;
    PlayInfo::reward.gems = prize;
    // The campaign has already moved on to the next level.
    Infrastructure::Profile::SetLevel(7);
    gemsBefore = Infrastructure::Profile::Gems();
    win = Lumora::GameManager::OpenState<State_Win>();
    EXPECT_NE(win, nullptr);
    if (win) win->Setup([this] { ++nexts; });
    Frames(1);
    return win;
  }
  bool Shown(const Component* c) const { return c && c->GetSceneObject()->ActiveInHierarchy(); }
  bool Shown(const SceneObject* o) const { return o && o->ActiveInHierarchy(); }
  // Runs frame by frame until the leave buttons appear, recording what the gem labels showed.
  void RunToChoice(int maxFrames = 60 * 10) {
    for (int i = 0; i < maxFrames && !Shown(win->noButton.Get()); ++i) {
      Frames(1);
      Record();
    }
    ASSERT_TRUE(Shown(win->noButton.Get()));
    ASSERT_TRUE(Shown(win->adButton.Get()));
  }
  void Record() {
    const std::string& v = win->rewardGemLabel->text;
    if (Shown(win->phase_2.Get()) && (values.empty() || values.back() != v)) values.push_back(v);
    if (Shown(win->rewardAddetiveGemLabel.Get())) added.insert(win->rewardAddetiveGemLabel->text);
    ++frame;
    if (Shown(win->phase_1.Get()) && celebratedAt < 0) celebratedAt = frame;
    if (Shown(win->phase_2.Get()) && rewardAt < 0) rewardAt = frame;
  }
  int Earned() const { return Infrastructure::Profile::Gems() - gemsBefore; }

  State_Win* win = nullptr;
  int nexts = 0;
  int gemsBefore = 0;
  std::vector<std::string> values;
  std::set<std::string> added;
  int frame = 0;
  int celebratedAt = -1;  // frames after opening
  int rewardAt = -1;
};

TEST_F(WinState, FirstPlaceCountsTrackGemsThenThePrizeAndPaysOnDecline) {
  ASSERT_TRUE(Open(1, 3, 0, 40));
  EXPECT_EQ(win->title->text, "SUCCESS!");
  EXPECT_FALSE(Shown(win->adButton.Get()));
  EXPECT_FALSE(Shown(win->noButton.Get()));
  EXPECT_EQ(Played(Zel::Factory::Sounds().win), 1);
  EXPECT_EQ(Played(Zel::Factory::Sounds().lose), 0);
  EXPECT_EQ(Zel::RaceFeedback::vibrationCount, 1);
  EXPECT_EQ(analytics->ends, std::vector<std::string>{"campaign 6 win"});
  EXPECT_EQ(LevelEndRequests(), 0);  // asked for only once the reward shows

  // The finishing order: "YOU" at the player's place, distinct names, the rank prizes.
  ASSERT_EQ(win->names.size(), 4u);
  std::set<std::string> names;
  for (auto& n : win->names) names.insert(n->text);
  EXPECT_EQ(win->names[0]->text, "YOU");
  EXPECT_EQ(names.size(), 4u);
  EXPECT_EQ(names.count(""), 0u);
  std::vector<std::string> prizes;
  for (auto& p : win->prizes) prizes.push_back(p->text);
  EXPECT_EQ(prizes, (std::vector<std::string>{"40", "30", "20", "10"}));
  EXPECT_NE(win->adButton->GetComponentInChildren<UI::Text>(true)->text.find("CLAIM x5"),
            std::string::npos);

  RunToChoice();
  // One second on the ranks, then 1.8 s of celebration before the reward group.
  EXPECT_NEAR(celebratedAt / 60.0, 1.0, 3 / 60.0);
  EXPECT_NEAR((rewardAt - celebratedAt) / 60.0, 1.8, 3 / 60.0);
  EXPECT_EQ(values.front(), "3");
  EXPECT_EQ(values.back(), "43");
  EXPECT_EQ(added, std::set<std::string>{"+40"});
  for (size_t i = 1; i < values.size(); ++i)
    EXPECT_LE(std::stoi(values[i - 1]), std::stoi(values[i]));
  EXPECT_EQ(LevelEndRequests(), 1);
  EXPECT_GT(Played(Zel::Factory::Sounds().winCounter), 0);
  EXPECT_FALSE(Shown(win->rewardAddetiveGemLabel.Get()));
  EXPECT_FLOAT_EQ(win->rewardGemLabel->GetTransform().LocalScale().x, 1);

  // Declining through the pointer, as a finger would, as soon as the button takes presses.
  Frames(1);
  Tap(win->noButton.Get());
  EXPECT_TRUE(win->Left());
  EXPECT_EQ(Earned(), 43);
  EXPECT_FALSE(Shown(win->noButton.Get()));
  EXPECT_EQ(nexts, 0);
  Seconds(1.6);
  EXPECT_EQ(nexts, 1);
  // The paid gems fly into the screen's counter, which catches up with the profile.
  auto* counter = win->GetSceneObject()->GetComponentInChildren<Zel::UiGemsPresenter>();
  ASSERT_NE(counter, nullptr);
  for (int i = 0; i < 600 && counter->text->text != std::to_string(gemsBefore + 43); ++i) Frames(1);
  EXPECT_EQ(counter->text->text, std::to_string(gemsBefore + 43));
}

TEST_F(WinState, LowerPlaceFailsWithoutCelebrationAndStillPaysThePrize) {
  // Timed screen sequences run in real time: a paused game does not stop them.
  ASSERT_TRUE(Open(3, 0, 0, 20));
  Time::SetTimeScale(0);
  EXPECT_EQ(win->title->text, "FAILED!");
  EXPECT_EQ(win->names[2]->text, "YOU");
  EXPECT_EQ(Played(Zel::Factory::Sounds().lose), 1);
  EXPECT_EQ(Played(Zel::Factory::Sounds().win), 0);
  EXPECT_EQ(Zel::RaceFeedback::vibrationCount, 0);
  EXPECT_EQ(analytics->ends, std::vector<std::string>{"campaign 6 lost"});
  RunToChoice();
  EXPECT_EQ(celebratedAt, -1);
  EXPECT_EQ(values.back(), "20");
  Time::SetTimeScale(1);
  Frames(1);
  Tap(win->noButton.Get());
  EXPECT_EQ(Earned(), 20);
}

TEST_F(WinState, ClaimMultipliesEveryPartAfterASkippedAd) {
  ASSERT_TRUE(Open(1, 2, 1, 40));
  RunToChoice();
  EXPECT_EQ(values.back(), "43");
  Seconds(1);  // the claim pops in

  // A skipped ad changes nothing and gives the buttons back.
  Tap(win->adButton.Get());
  EXPECT_FALSE(win->adButton->interactable);
  EXPECT_FALSE(win->noButton->interactable);
  ASSERT_TRUE(ads->AnswerRewarded(ScriptedAds::Outcome::Skipped));
  Frames(2);
  EXPECT_TRUE(win->adButton->interactable);
  EXPECT_TRUE(win->noButton->interactable);
  EXPECT_EQ(State_Win::RaceTotal(), 43);
  EXPECT_FALSE(win->Claimed());

  Tap(win->adButton.Get());
  ASSERT_TRUE(ads->AnswerRewarded(ScriptedAds::Outcome::Completed));
  Frames(2);
  EXPECT_TRUE(win->Claimed());
  EXPECT_EQ(PlayInfo::reward.gems, 200);
  EXPECT_EQ(PlayInfo::stats.grabbedGems, 10);
  EXPECT_EQ(PlayInfo::stats.grabGemsEndLevel, 5);
  EXPECT_FALSE(Shown(win->adButton.Get()));
  EXPECT_FALSE(Shown(win->noButton.Get()));
  EXPECT_TRUE(Shown(win->nextButton.Get()));
  EXPECT_EQ(Played(Zel::Factory::Sounds().videoRewarded), 1);
  values.clear();  // the next button pops in while the multiplied total counts
  for (int i = 0; i < 120; ++i) {
    Frames(1);
    Record();
  }
  EXPECT_EQ(values.front(), "43");
  EXPECT_EQ(values.back(), "215");

  Tap(win->nextButton.Get());
  EXPECT_EQ(Earned(), 215);
  Seconds(1.6);
  EXPECT_EQ(nexts, 1);
}

TEST_F(WinState, BackKeyLeavesOnceWithTheCurrentTotal) {
  ASSERT_TRUE(Open(2, 4, 6, 30));
  Seconds(0.5);
  finger->Back();
  Frames(2);
  finger->Back();
  Frames(2);
  win->Back();
  Seconds(6);
  EXPECT_EQ(Earned(), 40);
  EXPECT_EQ(win->Paid(), 40);
  EXPECT_EQ(nexts, 1);
  // Leaving early keeps the choice hidden even after the count-up ends.
  EXPECT_FALSE(Shown(win->adButton.Get()));
  EXPECT_FALSE(Shown(win->noButton.Get()));
}

TEST_F(WinState, LeavingDuringTheClaimPaysUnmultipliedAndIgnoresTheLateReward) {
  ASSERT_TRUE(Open(2, 3, 0, 30));
  RunToChoice();
  Seconds(1);
  Tap(win->adButton.Get());
  finger->Back();
  Frames(2);
  EXPECT_EQ(Earned(), 33);
  ASSERT_TRUE(ads->AnswerRewarded(ScriptedAds::Outcome::Completed));
  Seconds(3);
  EXPECT_EQ(Earned(), 33);
  EXPECT_EQ(State_Win::RaceTotal(), 33);
  EXPECT_FALSE(win->Claimed());
  EXPECT_FALSE(Shown(win->nextButton.Get()));
  EXPECT_EQ(nexts, 1);
}

TEST_F(WinState, AllZeroShowsTheChoiceRightAfterTheWaitsAndPaysNothing) {
  struct Case {
    int rank;
    double choiceAfter;  // seconds: the 1 s wait, plus the celebration for first place
  };
  for (Case c : {Case{2, 1.0}, Case{1, 2.8}}) {
    SCOPED_TRACE(c.rank);
    ASSERT_TRUE(Open(c.rank, 0, 0, 0));
    int frames = 0;
    while (!Shown(win->noButton.Get()) && frames < 600) {
      Frames(1);
      ++frames;
    }
    EXPECT_NEAR(frames / 60.0, c.choiceAfter, 3 / 60.0);
    EXPECT_EQ(win->rewardGemLabel->text, "0");
    win->Back();
    EXPECT_EQ(Earned(), 0);
    Seconds(1.6);
  }
  EXPECT_EQ(nexts, 2);
}

}  // namespace ResultTest
