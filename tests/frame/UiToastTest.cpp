#include "engine/render/Renderer.h"
#include "engine/ui/UiComponents.h"
#include "frame/UiToast.h"
#include "tests/frame/FrameTestSupport.h"

namespace {

using Lumora::UiToast;

class UiToastTest : public FrameTest::Fixture {
 protected:
  void TearDown() override {
    Engine::Renderer::onKeyScreenshot = nullptr;
    FrameTest::Fixture::TearDown();
  }
  static void Seconds(double s) { Engine::EngineLoop::Get().RunFrames(static_cast<int>(s * 60)); }
  static float Alpha() {
    auto* o = Engine::SceneObject::Find("Toast");
    return o ? o->GetComponent<Engine::CanvasGroup>()->alpha : -1;
  }
};

// F12's screenshot says so on screen for a moment, even with the game paused, then goes; a
// failed one says that instead. The message never takes a tap.
TEST_F(UiToastTest, ScreenshotMessagesShowForAMomentOverAPausedGame) {
  UiToast::InstallEngineMessages();
  ASSERT_TRUE(Engine::Renderer::onKeyScreenshot);
  Engine::Time::SetTimeScale(0);
  Engine::Renderer::onKeyScreenshot("/data/Screenshot_12.png");
  EXPECT_EQ(UiToast::Showing(), "Screenshot saved");
  Seconds(0.5);
  EXPECT_FLOAT_EQ(Alpha(), 1);
  EXPECT_FALSE(
      Engine::SceneObject::Find("Toast")->GetComponent<Engine::CanvasGroup>()->blocksRaycasts);
  Seconds(2);
  EXPECT_EQ(UiToast::Showing(), "");
  EXPECT_FLOAT_EQ(Alpha(), 0);

  Engine::Renderer::onKeyScreenshot("");
  EXPECT_EQ(UiToast::Showing(), "Screenshot failed");
  Seconds(1);
  UiToast::Show("Another", 1);  // replaces it
  EXPECT_EQ(UiToast::Showing(), "Another");
  EXPECT_FLOAT_EQ(Alpha(), 1) << "a message already up does not fade in again";
  Engine::Time::SetTimeScale(1);
}

}  // namespace
