/*
 * Plays the race from keys instead of a finger. SetUp replaces the input with a scripted source,
 * which the tests fill with key presses. One test listens to what the touch control reports for
 * each key, with and without a popup on top; the other runs a whole race and collects the states
 * the runner passes through.
 */
#include <set>

#include "RaceFixture.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "frame/GameState.h"
#include "game/race/PlayerController.h"

namespace RaceTest {

using CState = Zel::UiPlayerControllerBase::State;

class Keyboard : public RaceFixture {
 protected:
  void SetUp() override {
    RaceFixture::SetUp();
    keys = std::make_shared<ScriptedInput>();
    Input::SetSource(keys);
  }
  std::shared_ptr<ScriptedInput> keys;
};

TEST_F(Keyboard, SpaceEnterAndThePadsAActAsTheFingerUnlessAPopupCoversThePlay) {
  Zel::RaceLauncher::EnsureRuntime();
  SceneObject* touch =
      SceneObject::Create("Touch", &*Lumora::GameManager::Canvas.Get()->GetSceneObject());
  auto* rect = touch->AddComponent<RectTransform>();
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({1, 1});
  touch->AddComponent<UI::Image>()->color = {1, 1, 1, 0};
  auto* controller = touch->AddComponent<Zel::PlayerController>();
  std::vector<CState> heard;
  controller->onStateChanged.Add([&](CState s) { heard.push_back(s); });
  Frames(2);

  for (Key k : {Key::Space, Key::Enter, Key::PadA}) {
    heard.clear();
    // Thirty frames are half a second, well past the hold time, so all three states appear; the
    // extra frame run below lets the release through.
    keys->HoldKey(k, 30);
    Frames(31);
    EXPECT_EQ(heard, (std::vector<CState>{CState::Down, CState::Hold, CState::Up}))
        << "key " << static_cast<int>(k);
  }

  // A popup over the race (the pause popup, say) keeps the keys for itself.
  SceneObject* popup = SceneObject::Create("Popup_Pause");
  // The popup's state goes to the front of the stack, which is what makes it cover the play.
  Lumora::GameManager::stateStack.insert(Lumora::GameManager::stateStack.begin(),
                                         popup->AddComponent<Lumora::GameState>());
  heard.clear();
  keys->HoldKey(Key::Space, 10);
  Frames(11);
  EXPECT_TRUE(heard.empty());
  // The stack is shared, so the popup's state is taken out again before the test ends.
  Lumora::GameManager::stateStack.clear();
}

TEST_F(Keyboard, ARaceIsPlayedWithTheSpaceBar) {
  std::optional<Zel::RaceLauncher::Result> result;
  Zel::RaceLauncher::EnsureRuntime();
  Zel::RaceLauncher::PrepareLevel(1, [&](const Zel::RaceLauncher::Result& r) { result = r; });
  // The autopilot stays off, so the space bar is the one thing moving the player's runner.
  Zel::RaceLauncher::Start(false);
  Frames(30);
  ASSERT_NE(Zel::Playground::player, nullptr);
  const float startZ = Zel::Playground::player->GetTransform().Position().z;
  std::set<Zel::Player::StateMode> seen;
  // Walk for two seconds, roll for one, over and over: the player's runner goes down the track.
  for (int cycle = 0; cycle < 40 && !result; ++cycle) {
    // Each cycle is 180 frames with the key down for 120. Forty cycles make 7200 frames, so a race
    // that never ends stops the loop after two minutes of game time.
    keys->HoldKey(Key::Space, 120);
    for (int f = 0; f < 180 && !result; ++f) {
      Frames(1);
      // The runner may be gone by the time the race ends, so it is checked here and again after
      // the loop.
      if (Zel::Playground::player) seen.insert(Zel::Playground::player->State);
    }
  }
  EXPECT_TRUE(seen.count(Zel::Player::StateMode::Walking));
  EXPECT_TRUE(seen.count(Zel::Player::StateMode::Rolling));
  if (Zel::Playground::player) {
    EXPECT_GT(Zel::Playground::player->GetTransform().Position().z, startZ + 50);
  }
  EXPECT_TRUE(result.has_value()) << "the race ends";
}

}  // namespace RaceTest
