#include "FlowFixture.h"
#include "engine/render/PictureWork.h"
#include "game/flow/CampainLogic.h"
#include "game/flow/State_Main.h"
#include "game/flow/result/Popup_Pause.h"
#include "game/meta/presenters/UiResourceParticleManager.h"
#include "game/meta/presenters/UiResourcePresenter.h"
#include "game/race/Player.h"
#include "game/race/State_Playing.h"
#include "game/race/UiRaceProgress.h"

namespace FlowTest {

using Lumora::GameManager;
using Zel::Profile;

using RaceManners = FlowFixture;

// A window losing focus mid-race freezes it under the pause popup, once however often focus
// comes and goes; resuming runs the race on. On the main screen it opens nothing.
TEST_F(RaceManners, FocusLossPausesARunningRaceOnce) {
  auto* main = GameManager::OpenState<Zel::State_Main>();
  ASSERT_TRUE(Until([&] { return main->StartLive() && !GameManager::CurrentPopup(); }, 8));
  Engine::EngineLoop::Get().Pause(true);
  Frames(2);
  EXPECT_EQ(GameManager::CurrentPopup(), nullptr);
  Engine::EngineLoop::Get().Pause(false);

  Zel::CampainLogic::StartGame();
  Frames(5);
  auto* playing = dynamic_cast<Zel::State_Playing*>(GameManager::CurrentState.Get());
  ASSERT_NE(playing, nullptr);
  for (int i = 0; i < 2; ++i) {
    Engine::EngineLoop::Get().Pause(true);
    Frames(2);
    Engine::EngineLoop::Get().Pause(false);
    Frames(2);
  }
  auto* pause = dynamic_cast<Zel::Popup_Pause*>(GameManager::CurrentPopup());
  ASSERT_NE(pause, nullptr);
  EXPECT_EQ(Engine::Time::TimeScale(), 0);
  GameManager::ClosePopup(pause);
  EXPECT_EQ(GameManager::CurrentPopup(), nullptr) << "one pause popup, not one per focus loss";
  Finger().Back();  // the back key still pauses as before
  Frames(2);
  pause = dynamic_cast<Zel::Popup_Pause*>(GameManager::CurrentPopup());
  ASSERT_NE(pause, nullptr);
  pause->resumeButton->onClick.Invoke();
  EXPECT_EQ(Engine::Time::TimeScale(), 1);
  EXPECT_EQ(GameManager::CurrentState.Get(), playing);
}

// A tap on a panel of the main screen (the inventory bar, the land progress) is the panel's;
// the open track starts the race, the "hold to run" hint on the bottom bar's light tint too.
TEST_F(RaceManners, MainScreenPanelsTakeTheirTapsAndTheTrackStartsTheRace) {
  Profile::SetLevel(2);  // the land progress shows from the second level
  auto* main = GameManager::OpenState<Zel::State_Main>();
  ASSERT_TRUE(Until([&] { return main->StartLive() && !GameManager::CurrentPopup(); }, 8));
  for (const char* panel : {"Inventory", "LandProgress"}) {
    SCOPED_TRACE(panel);
    Engine::Transform* t = main->GetTransform().Find(panel);
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(t->GetSceneObject()->ActiveInHierarchy());
    Finger().Tap(CentreOf(Engine::RectTransform::Of(t->GetSceneObject())));
    Frames(5);
    EXPECT_EQ(GameManager::CurrentState.Get(), main);
  }
  // Just under the inventory bar, over the track.
  auto corners = Engine::RectTransform::Of(main->GetTransform().Find("Inventory")->GetSceneObject())
                     ->GetWorldCorners();
  Finger().Tap({270, corners[0].y - 20});
  Frames(5);
  EXPECT_NE(dynamic_cast<Zel::State_Playing*>(GameManager::CurrentState.Get()), nullptr);
}

// The top of the race screen: every runner's mark sits at its share of the way from the start
// line to the finish line, the leader's furthest right; the place in large type is the player's
// rank; the key counter takes the winner's key.
TEST_F(RaceManners, ProgressBarFollowsEveryRunnerAndShowsThePlace) {
  // Headless runs leave the bar alone; this one reads it as a drawing run would show it.
  struct Drawn {
    Drawn() { Engine::PictureWork::Force(true); }
    ~Drawn() { Engine::PictureWork::Force(false); }
  } drawn;
  auto* main = GameManager::OpenState<Zel::State_Main>();
  ASSERT_TRUE(Until([&] { return main->StartLive() && !GameManager::CurrentPopup(); }, 8));
  Zel::CampainLogic::StartGame();
  Frames(5);
  auto* playing = dynamic_cast<Zel::State_Playing*>(GameManager::CurrentState.Get());
  ASSERT_NE(playing, nullptr);
  auto* progress = playing->GetComponentInChildren<Zel::UiRaceProgress>();
  ASSERT_NE(progress, nullptr);
  Finger().Press(CentreOf(playing->controller.Get()));
  Seconds(4);
  Finger().Release();
  Seconds(2);

  ASSERT_EQ(progress->marks.size(), 4u);
  EXPECT_GT(progress->FinishZ(), 50);
  const float width = progress->bar->Size().x;
  float leaderX = -1, playerX = -1;
  for (auto& runner : Zel::Playground::players) {
    const float share = progress->ProgressOf(*runner);
    EXPECT_GT(share, 0.01f);
    EXPECT_LT(share, 1);
    // Its mark: the one at that share of the bar.
    bool found = false;
    for (auto& m : progress->marks)
      found = found || std::abs(m->AnchoredPosition().x - share * width) < 0.5f;
    EXPECT_TRUE(found);
    if (runner == Zel::Playground::players.front()) leaderX = share * width;
    if (runner == Zel::Playground::player) playerX = share * width;
  }
  EXPECT_NEAR(progress->marks[0]->AnchoredPosition().x, playerX, 0.5f) << "the first mark is yours";
  for (auto& m : progress->marks) EXPECT_LE(m->AnchoredPosition().x, leaderX + 0.5f);
  const int rank = Zel::PlayInfo::stats.rank;
  ASSERT_GE(rank, 1);
  EXPECT_EQ(progress->place->text, std::to_string(rank));
  EXPECT_EQ(progress->placeSuffix->text, std::string(rank == 1   ? "st"
                                                     : rank == 2 ? "nd"
                                                     : rank == 3 ? "rd"
                                                                 : "th"));
  // A key taken at the finish flies into the race's own counter.
  ASSERT_EQ(Zel::UiKeysPresenter::all.size(), 1u);
  EXPECT_TRUE(Zel::UiKeysPresenter::all[0]->GetComponent<Zel::UiResourceParticleManager>());
  EXPECT_EQ(Zel::UiKeysPresenter::all[0]->Value(), Zel::PlayInfo::stats.grabbedKeys);
}

}  // namespace FlowTest
