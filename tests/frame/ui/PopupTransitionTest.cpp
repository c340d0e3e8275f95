/*
 * Follows a confirm popup through its life: the game manager opens it, its panel animates in, and
 * a click on OK animates it out and destroys it. Static state of the manager and the transition
 * presets is reset around each test.
 */
#include <gtest/gtest.h>

#include "engine/assets/AssetStore.h"
#include "engine/ui/UiComponents.h"
#include "frame/FrameComponents.h"
#include "frame/GameManager.h"
#include "frame/Popup_Confirm.h"
#include "frame/ui/FrameUiComponents.h"
#include "frame/ui/UiShowHide.h"
#include "frame/ui/UiShowHideConfig.h"
#include "tests/frame/FrameTestSupport.h"

using namespace Lumora;

namespace {
class PopupTransitionTest : public FrameTest::Fixture {
 protected:
  void SetUp() override {
    FrameTest::Fixture::SetUp();
    GameManager::ResetAll();
    UiShowHideConfig::instance.reset();
    Engine::RegisterUiComponents();
    RegisterFrameComponents();
    RegisterFrameUiComponents();
    Engine::AssetStore::SetRoot(std::string(ZEL_SOURCE_DIR) + "/assets");
    Engine::SceneObject::Create("GameManager")->AddComponent<GameManager>();
  }
  void TearDown() override {
    GameManager::ResetAll();
    Engine::AssetStore::SetRoot({});
    UiShowHideConfig::instance.reset();
    FrameTest::Fixture::TearDown();
  }
};
}  // namespace

TEST_F(PopupTransitionTest, ConfirmPopupAnimatesInAndIsDestroyedAfterItsHide) {
  auto* popup = GameManager::OpenPopup<Popup_Confirm>();
  ASSERT_NE(popup, nullptr);
  auto* panel = popup->panel->GetComponent<UiShowHide>();
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(LoggedError("Prefab"));
  // Hidden before the first frame, then in place after the one-second show.
  EXPECT_LT(panel->GetTransform().LocalScale().x, 0.01f);
  // 75 frames at 60 a second are 1.25 seconds, enough for the one-second show to finish.
  Engine::EngineLoop::Get().RunFrames(75);
  EXPECT_FLOAT_EQ(panel->GetTransform().LocalScale().x, 1);
  EXPECT_FLOAT_EQ(panel->canvasGroup->alpha, 1);
  EXPECT_TRUE(panel->canvasGroup->blocksRaycasts);

  // This reference turns false once the object is destroyed, so it can still be tested when the
  // raw popup pointer no longer may be used.
  Engine::Ref<Engine::SceneObject> object(popup->GetSceneObject());
  popup->Setup(true, true, nullptr);
  popup->okButton->onClick.Invoke();
  EXPECT_FALSE(panel->canvasGroup->blocksRaycasts);  // no second tap while it leaves
  Engine::EngineLoop::Get().RunFrames(15);
  EXPECT_TRUE(object);  // still leaving
  EXPECT_LT(panel->GetTransform().LocalScale().x, 1);
  // Brings the time since the click to 45 frames, 0.75 seconds, by which the popup must be gone.
  Engine::EngineLoop::Get().RunFrames(30);
  EXPECT_FALSE(object);
}
