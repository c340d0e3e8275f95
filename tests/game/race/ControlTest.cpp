/*
 * Drives a full-screen touch control with a scripted finger and checks the states it reports.
 * SetUp builds the control under the game canvas, then swaps in the scripted input, and each test
 * queues finger steps and runs frames to play them. Changes arrive in heard through the control's
 * callback, while holds gets one sample of the current state per frame. The last test leaves the
 * finger alone and steps the scene loading popup instead.
 */
#include <cstdio>

#include "RaceFixture.h"
#include "engine/assets/SceneManager.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/race/PlayerController.h"
#include "platform/scenes/Popup_SceneLoading.h"

namespace RaceTest {

using Zel::UiPlayerControllerBase;
using CState = Zel::UiPlayerControllerBase::State;

// A full-screen touch control on an overlay canvas, fed by a scripted finger.
class Control : public RaceFixture {
 protected:
  void SetUp() override {
    RaceFixture::SetUp();
    Zel::RaceLauncher::EnsureRuntime();
    SceneObject* touch =
        SceneObject::Create("Touch", &*Lumora::GameManager::Canvas.Get()->GetSceneObject());
    auto* rect = touch->AddComponent<RectTransform>();
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetSizeDelta({0, 0});
    touch->AddComponent<UI::Image>()->color = {1, 1, 1, 0};
    controller = touch->AddComponent<Zel::PlayerController>();
    controller->onStateChanged.Add([this](CState s) { heard.push_back(s); });
    finger = std::make_shared<ScriptedInput>();
    Input::SetSource(finger);
    Frames(2);
  }
  bool SawHold() {
    for (CState s : holds)
      if (s == CState::Hold) return true;
    return false;
  }
  // Sampling happens here alone, so SawHold knows nothing of frames stepped directly with Frames.
  void Run(int n) {
    for (int i = 0; i < n; ++i) {
      Frames(1);
      holds.push_back(controller->CurrentState);
    }
  }

  Zel::PlayerController* controller = nullptr;
  std::shared_ptr<ScriptedInput> finger;
  std::vector<CState> heard, holds;
  glm::vec2 centre{270, 480};
};

TEST_F(Control, ShortTapIsOnePressAndOneRelease) {
  finger->Press(centre).Hold(3).Release();
  Run(10);
  ASSERT_GE(heard.size(), 2u);
  EXPECT_EQ(heard.front(), CState::Down);
  EXPECT_EQ(heard.back(), CState::Up);
  EXPECT_FALSE(SawHold());
}

TEST_F(Control, HoldCountsAfterOneFrameAndTheHoldDuration) {
  // 0.12 s of hold counting starts in the touch's second frame.
  finger->Press(centre).Hold(40);
  // At 60 frames a second, 8 frames give 7 counted ones, about 0.117 s and just short of 0.12;
  // three more make 10, about 0.167 s.
  Run(8);
  EXPECT_FALSE(SawHold());
  Run(3);
  EXPECT_EQ(controller->CurrentState, CState::Hold);
  // Only 11 of the 40 hold frames have been played, so the rest are dropped to let the release
  // come next.
  finger->Clear();
  finger->Release();
  Run(2);
  EXPECT_EQ(controller->CurrentState, CState::Up);
}

TEST_F(Control, DisablingReleasesAndAStillFingerIsAFreshPress) {
  finger->Press(centre).Hold(60);
  Run(3);
  heard.clear();
  controller->SetDisabled(true);
  // No frame has run since the call, so the Up is sent from within SetDisabled itself.
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0], CState::Up);
  Run(5);
  EXPECT_EQ(heard.size(), 1u);  // touches are not seen while disabled
  controller->SetDisabled(false);
  Run(1);
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[1], CState::Down);
}

TEST_F(Control, SceneLoadingFillsThenLoadsThenEmpties) {
  Zel::Popup_SceneLoading::loadingSpeed = [] { return 1.0f; };
  bool loaded = false;
  auto* popup = Zel::Popup_SceneLoading::Open("Race", [&] { loaded = true; });
  ASSERT_NE(popup, nullptr);
  // The raw pointer must not be used once the popup has closed; this reference tells when that has
  // happened.
  Engine::Ref<Zel::Popup_SceneLoading> ref(popup);
  Frames(50);
  EXPECT_LT(popup->Fill(), 0.9f);
  EXPECT_FALSE(loaded);
  Frames(10);
  EXPECT_TRUE(loaded);
  EXPECT_EQ(Engine::SceneManager::ActiveSceneName(), "Race");
  Frames(70);
  EXPECT_FALSE(ref);
}

}  // namespace RaceTest
