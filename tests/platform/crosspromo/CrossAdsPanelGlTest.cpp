/*
 * Plays a cached two-colour video in the shipped cross-promotion panel and reads the drawn pixels
 * back from a real GL context. The fixture adds a renderer to the engine loop and a camera with a
 * black background. The test writes the video where the cache looks for it, instantiates the panel
 * under a canvas and runs frames. Game time picks the video frame, so the number of engine frames
 * run decides which colour is expected.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/AssetStore.h"
#include "engine/assets/Prefab.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiDrawList.h"
#include "platform/crosspromo/CrossAdsCache.h"
#include "platform/crosspromo/CrossPromoStartup.h"
#include "tests/engine/render/GlTestSupport.h"
#include "tests/platform/crosspromo/CrossPromoFixture.h"

namespace CrossPromoTest {

using namespace Engine;

// The panel template on a real GL context: the frames reach the screen through its raw image.
class CrossAdsPanelGl : public CrossPromoFixture {
 protected:
  void SetUp() override {
    CrossPromoFixture::SetUp();
    std::string error;
    renderer = Testing::MakeGlRenderer(error);
    // TearDown still runs after a skip, which is why it tests renderer before removing it.
    if (!renderer) GTEST_SKIP() << "no GL context: " << error;
    EngineLoop::Get().AddSubsystem(renderer.get());
    SceneObject* cam = SceneObject::Create("Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>()->backgroundColor = {0, 0, 0, 1};
  }
  void TearDown() override {
    // The loop was given a raw pointer, so the renderer is taken out before it is destroyed.
    if (renderer) EngineLoop::Get().RemoveSubsystem(renderer.get());
    EngineLoop::Get().Reset();
    renderer.reset();
    CrossPromoFixture::TearDown();
  }
  glm::u8vec4 PixelAt(int x, int yFromBottom) {
    renderer->Backend().DrawFrame(&CollectUiDrawLists());
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    EXPECT_TRUE(renderer->Backend().ReadPixels(rgba, w, h));
    // Rows are stored top first, so a height counted from the bottom is flipped: with h = 960, y =
    // 460 reads row 499.
    const uint8_t* p = &rgba[(static_cast<size_t>(h - 1 - yFromBottom) * w + x) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
  std::unique_ptr<Renderer> renderer;
};

TEST_F(CrossAdsPanelGl, TheVideoFramesShowOnScreen) {
  RegisterUiComponents();
  Zel::RegisterCrossPromoComponents();
  settings.names = "a";
  Infrastructure::Profile::SetLevel(6);
  CrossAd ad = Ad("a", "http://127.0.0.1:9/promo/a.mp4");
  const std::string path = Zel::CrossAdsCache::CachePath(ad.videoUrl);
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  ASSERT_EQ(WriteTestVideo(path, {{220, 30, 30}, {30, 40, 220}}, 10, 64, 96), "");
  SetList({ad});

  SceneObject* canvas = SceneObject::Create("Canvas");
  canvas->AddComponent<RectTransform>();
  canvas->AddComponent<Canvas>();
  auto prefab = AssetStore::Load<Prefab>("Game/Prefabs/CrossAds/UiCrossAds");
  ASSERT_TRUE(prefab);
  ASSERT_TRUE(prefab->Instantiate(canvas));
  EngineLoop::Get().RunFrames(3);

  // The template: 300 x 420 at 24 from the left edge, its middle 120 below the screen's.
  const int x = 24 + 150, y = 960 / 2 - 120 + 100;
  auto near = [](glm::u8vec4 p, int r, int g, int b) {
    return std::abs(p.r - r) < 40 && std::abs(p.g - g) < 40 && std::abs(p.b - b) < 40;
  };
  // The point (174, 460) is the panel's horizontal middle, 100 above its vertical middle.
  glm::u8vec4 first = PixelAt(x, y);
  EXPECT_TRUE(near(first, 220, 30, 30))
      << int(first.r) << "," << int(first.g) << "," << int(first.b);
  EXPECT_EQ(PixelAt(8, y), glm::u8vec4(0, 0, 0, 255));  // beside the panel
  // Nine frames in all are at most 0.15 s of play at 60 a second, inside the second picture's 0.1
  // to 0.2 s.
  EngineLoop::Get().RunFrames(6);
  glm::u8vec4 second = PixelAt(x, y);
  EXPECT_TRUE(near(second, 30, 40, 220))
      << int(second.r) << "," << int(second.g) << "," << int(second.b);
  if (const char* shot = std::getenv("ZEL_CROSSADS_SHOT")) renderer->SaveScreenshotNow(shot);
}

}  // namespace CrossPromoTest
