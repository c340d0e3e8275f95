/*
 * Follows the campaign's control flow from preparing a level, through starting it, to winning,
 * pausing, losing or returning to the main screen. The logic talks to the race through handlers
 * stored in the play information, so many cases call those handlers or the logic's callbacks
 * directly and then look at the profile, the current state and the popup. Resetting comes before
 * starting: the reset clears the rank and handlers, and the start installs them again.
 */
#include <algorithm>

#include "FlowFixture.h"
#include "frame/Popup_Confirm.h"
#include "game/flow/CampainLogic.h"
#include "game/flow/State_Main.h"
#include "game/flow/result/Popup_Pause.h"
#include "game/flow/result/Popup_Prelose.h"
#include "game/flow/result/State_Win.h"
#include "game/race/State_Playing.h"

namespace FlowTest {

using Lumora::GameManager;
using Zel::CampainLogic;
using Zel::PlayInfo;
using Zel::Profile;

using Campaign = FlowFixture;

TEST_F(Campaign, PreparesTheProfilesLevelWithItsHeroThemeAndRoads) {
  Profile::SetLevel(7);
  Profile::SetHero(2);
  Profile::SetTheme(1);
  // A leftover rank and handler from an earlier race, so the checks below can tell a reset from
  // untouched defaults.
  PlayInfo::stats.rank = 3;
  PlayInfo::onWin = [](PlayInfo::Done) {};
  CampainLogic::ResetGame();
  EXPECT_EQ(PlayInfo::level.index, 7);
  EXPECT_EQ(PlayInfo::level.name, "level 7");
  EXPECT_EQ(PlayInfo::level.mode, Zel::Info::Level::Mode::Campaign);
  EXPECT_FALSE(PlayInfo::level.roads.empty());
  EXPECT_EQ(PlayInfo::heroId, 2);
  EXPECT_EQ(PlayInfo::themeId, 1);
  EXPECT_EQ(PlayInfo::stats.rank, 0);
  EXPECT_FALSE(PlayInfo::onWin);
}

// Every finish completes the level; the rank decides the prize, the key and the win count.
TEST_F(Campaign, FinishAdvancesTheLevelAndPaysByRank) {
  struct Case {
    int rank, prize, keys, wins;
  };
  // The prizes follow the default list 40, 30, 20, 10: rank 1 takes the first entry, rank 4 the
  // last, and rank 5 falls past the end and gets 0 instead of reading beyond it.
  for (Case c : {Case{1, 40, 1, 1}, Case{2, 30, 0, 0}, Case{4, 10, 0, 0}, Case{5, 0, 0, 0}}) {
    SCOPED_TRACE(c.rank);
    // A new context per rank gives a new profile and counters; without it the joy count checked
    // below would grow from row to row.
    FlowContext row;
    Profile::SetLevel(3);
    CampainLogic::ResetGame();
    CampainLogic::StartGame();
    // Set after the reset, which would put it back to 0.
    PlayInfo::stats.rank = c.rank;
    const int keys = Profile::Keys();
    const int wins = Profile::WinCount();
    // The start must have installed the handler, and calling an empty one would break the test
    // itself.
    ASSERT_TRUE(PlayInfo::onWin);
    PlayInfo::onWin([] {});
    EXPECT_EQ(Profile::Level(), 4);
    EXPECT_EQ(PlayInfo::reward.gems, c.prize);
    EXPECT_EQ(Profile::Keys() - keys, c.keys);
    EXPECT_EQ(Profile::WinCount() - wins, c.wins);
    EXPECT_EQ(Zel::Rateus::Joy(), 1);
    auto* win = dynamic_cast<Zel::State_Win*>(GameManager::CurrentState.Get());
    ASSERT_NE(win, nullptr);
    EXPECT_TRUE(win->onNext);
  }
}

TEST_F(Campaign, ReachLevelThemeIsOwnedFromTheFinishThatReachesItsLevel) {
  // The content's theme 2 opens at level 8; theme 1 is bought with gems.
  const Zel::ThemeConfig ice = Zel::Factory::Themes::Get(2);
  ASSERT_EQ(ice.unlockType, Zel::UnlockType::ReachLevel);
  ASSERT_EQ(ice.reachLevel, 8);
  Profile::SetLevel(6);
  CampainLogic::OnWin([] {});
  EXPECT_EQ(Profile::Level(), 7);
  EXPECT_FALSE(Profile::HasTheme(2));
  // This finish moves the level from 7 to 8, the first one at which the theme is owned.
  CampainLogic::OnWin([] {});
  EXPECT_TRUE(Profile::HasTheme(2));
  // Level 9 is past the threshold too, and the theme must not be added a second time.
  CampainLogic::OnWin([] {});
  const auto& owned = Profile::Data().themes;
  EXPECT_EQ(std::count(owned.begin(), owned.end(), 2), 1);
  EXPECT_FALSE(Profile::HasTheme(1));
}

// The race hears the popup's answer only once the game runs again.
TEST_F(Campaign, PauseAndContinueOffersAnswerTheRace) {
  for (bool home : {true, false}) {
    SCOPED_TRACE(home);
    std::vector<std::pair<bool, float>> answers;
    // The time scale is noted inside the callback, because checking it afterwards could not show
    // whether the game was already running when the answer came.
    CampainLogic::OnLeave([&](bool yes) { answers.push_back({yes, Engine::Time::TimeScale()}); });
    EXPECT_EQ(Engine::Time::TimeScale(), 0);
    auto* pause = dynamic_cast<Zel::Popup_Pause*>(GameManager::CurrentPopup());
    ASSERT_NE(pause, nullptr);
    (home ? pause->homeButton : pause->resumeButton)->onClick.Invoke();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].first, home);
    EXPECT_EQ(answers[0].second, 1);
    EXPECT_EQ(GameManager::CurrentPopup(), nullptr);
  }
  for (bool keepmove : {true, false}) {
    std::vector<bool> exits;
    CampainLogic::OnLosing([&](bool exit) { exits.push_back(exit); });
    auto* offer = dynamic_cast<Zel::Popup_Prelose*>(GameManager::CurrentPopup());
    ASSERT_NE(offer, nullptr);
    offer->Close(keepmove);
    // The popup's answer is turned round for the race: closing with true keeps the player moving,
    // so the exit flag is false.
    EXPECT_EQ(exits, std::vector<bool>{!keepmove});
  }
}

// In a real race the back key freezes it under the pause popup; back again resumes it, and a tap
// on home ends it for a fresh main screen of the same level, with the game running again.
TEST_F(Campaign, PausedRaceResumesOrGoesHomeWithoutChangingTheCampaign) {
  Profile::SetLevel(2);
  auto* main = GameManager::OpenState<Zel::State_Main>();
  // The back key needs a settled screen: the start control live and no popup left over it.
  ASSERT_TRUE(Until([&] { return main->StartLive() && !GameManager::CurrentPopup(); }, 8));
  CampainLogic::StartGame();
  Frames(5);
  auto* playing = dynamic_cast<Zel::State_Playing*>(GameManager::CurrentState.Get());
  ASSERT_NE(playing, nullptr);
  auto pause = [this] {
    Finger().Back();
    Frames(2);
    return dynamic_cast<Zel::Popup_Pause*>(GameManager::CurrentPopup());
  };
  ASSERT_NE(pause(), nullptr);
  EXPECT_EQ(Engine::Time::TimeScale(), 0);
  Finger().Back();
  Frames(2);
  EXPECT_EQ(Engine::Time::TimeScale(), 1);
  // The same object, so the race went on and was not opened anew.
  EXPECT_EQ(GameManager::CurrentState.Get(), playing);

  Zel::Popup_Pause* popup = pause();
  ASSERT_NE(popup, nullptr);
  Frames(30);  // a frozen game still shows the popup and takes its taps
  Finger().Tap(CentreOf(popup->homeButton.Get()));
  ASSERT_TRUE(
      Until([] { return dynamic_cast<Zel::State_Main*>(GameManager::CurrentState.Get()); }, 5));
  EXPECT_EQ(Engine::Time::TimeScale(), 1);
  EXPECT_EQ(Profile::Level(), 2);
  EXPECT_EQ(PlayInfo::level.index, 2);
  // The streamed part runs only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(Campaign, WinScreenHandsBackToAFreshMainScreenWithTheHistoryCleared) {
  GameManager::OpenState<Zel::State_Main>();
  CampainLogic::OnWin([] {});
  // An open popup and a stopped clock give the return something to clean up.
  GameManager::OpenPopup<Lumora::Popup_Confirm>();
  Engine::Time::SetTimeScale(0);
  CampainLogic::ReturnToMain();
  EXPECT_EQ(Engine::Time::TimeScale(), 1);
  EXPECT_EQ(GameManager::CurrentPopup(), nullptr);
  EXPECT_NE(dynamic_cast<Zel::State_Main*>(GameManager::CurrentState.Get()), nullptr);
  // The main and win screens were both opened before, so a single entry shows that the history was
  // dropped and not just added to.
  EXPECT_EQ(GameManager::typeStack.size(), 1u);
  EXPECT_TRUE(Logged("Open State Main..."));
  // The fresh screen prepared the level the finish moved to.
  EXPECT_EQ(PlayInfo::level.index, 2);
}

}  // namespace FlowTest
