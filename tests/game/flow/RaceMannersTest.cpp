#include "FlowFixture.h"
#include "game/flow/CampainLogic.h"
#include "game/flow/State_Main.h"
#include "game/flow/result/Popup_Pause.h"
#include "game/race/State_Playing.h"

namespace FlowTest {

using Lumora::GameManager;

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

}  // namespace FlowTest
