#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "engine/assets/AssetStore.h"
#include "engine/assets/SceneManager.h"
#include "engine/core/EngineLoop.h"
#include "engine/core/RunOptions.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Presentation.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiComponents.h"
#include "tests/engine/render/GlTestSupport.h"
#include "tests/support/TestContext.h"

using namespace Engine;

namespace {
std::shared_ptr<Image> ReadPng(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  std::string error;
  return Image::Decode(s.str(), error);
}

// Screen point (origin bottom left) to the PNG's pixel (top row first).
glm::u8vec4 At(const Image& img, const glm::vec3& screen) {
  const int x = static_cast<int>(screen.x);
  const int y = img.height - 1 - static_cast<int>(screen.y);
  return img.PixelAt(x, y);
}

class ShowcaseScreenshot : public ::testing::Test {
 protected:
  void SetUp() override {
    context_.emplace(TestSupport::TestContext::Options{.dataFolder = false});
    RegisterRenderComponents();
    RegisterUiComponents();
    std::string error;
    renderer_ = Testing::MakeGlRenderer(error);
    if (!renderer_) GTEST_SKIP() << "no GL context: " << error;
    EngineLoop::Get().AddSubsystem(renderer_.get());
    dir_ = std::filesystem::temp_directory_path() / ("zel_showcase_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    if (renderer_) EngineLoop::Get().RemoveSubsystem(renderer_.get());
    context_.reset();
    renderer_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  std::unique_ptr<Renderer> renderer_;
  std::filesystem::path dir_;

 private:
  std::optional<TestSupport::TestContext> context_;
};
}  // namespace

TEST_F(ShowcaseScreenshot, ProbePixelsShowTheScene) {
  ASSERT_TRUE(SceneManager::LoadSceneNow("Showcase"));
  EngineLoop::Get().RunFrames(30);
  const std::string path = (dir_ / "showcase.png").string();
  ASSERT_TRUE(renderer_->SaveScreenshotNow(path));
  auto img = ReadPng(path);
  ASSERT_TRUE(img);
  ASSERT_EQ(img->width, 540);
  ASSERT_EQ(img->height, 960);

  Camera* cam = Camera::Main();
  ASSERT_NE(cam, nullptr);
  auto screenOf = [&](const char* name) {
    SceneObject* o = SceneObject::Find(name);
    EXPECT_NE(o, nullptr) << name;
    return o ? cam->WorldToScreenPoint(o->GetTransform().Position()) : glm::vec3(0);
  };
  // The box spins by its clip (loaded from the asset store): half a second turned it 45 degrees.
  EXPECT_NEAR(SceneObject::Find("Box")->GetTransform().LocalEulerAngles().y, 30 + 45, 1.0f);
  // Each primitive shows its material's hue, lit.
  const glm::u8vec4 box = At(*img, screenOf("Box"));
  EXPECT_GT(box.r, box.g + 60);
  EXPECT_GT(box.r, box.b + 60);
  const glm::u8vec4 sphere = At(*img, screenOf("Sphere"));
  EXPECT_GT(sphere.g, sphere.r + 60);
  EXPECT_GT(sphere.g, sphere.b + 40);
  const glm::u8vec4 cyl = At(*img, screenOf("Cylinder"));
  EXPECT_GT(cyl.b, cyl.r + 60);
  // The sky above everything is the camera's background colour.
  const glm::u8vec4 sky = img->PixelAt(10, 10);
  EXPECT_NEAR(sky.r, 41, 3);
  EXPECT_NEAR(sky.g, 46, 3);
  EXPECT_NEAR(sky.b, 61, 3);

  // The canvas: a dark panel, an image filled to one half (left filled, right showing the
  // panel), a green button, and wrapped text in the label (light pixels on more than one line).
  auto centreOf = [](const char* name, float fx = 0.5f, float fy = 0.5f) {
    auto* rt = RectTransform::Of(SceneObject::Find(name));
    EXPECT_NE(rt, nullptr) << name;
    if (!rt) return glm::vec3(0);
    const auto c = rt->GetWorldCorners();  // bottom-left, top-left, top-right, bottom-right
    return glm::vec3(c[0].x + (c[2].x - c[0].x) * fx, c[0].y + (c[2].y - c[0].y) * fy, 0);
  };
  const glm::u8vec4 panel = At(*img, centreOf("Panel", 0.97f, 0.5f));
  EXPECT_LT(panel.r, 40);
  EXPECT_LT(panel.g, 40);
  const glm::u8vec4 filled = At(*img, centreOf("Fill", 0.25f));
  EXPECT_GT(filled.r, 200);
  EXPECT_NEAR(filled.g, 140, 30);
  EXPECT_LT(filled.b, 60);
  const glm::u8vec4 unfilled = At(*img, centreOf("Fill", 0.75f));
  EXPECT_LT(unfilled.r, 40);
  const glm::u8vec4 button = At(*img, centreOf("Button", 0.1f, 0.5f));
  EXPECT_GT(button.g, button.r + 60);
  EXPECT_GT(button.g, button.b + 60);
  auto* label = RectTransform::Of(SceneObject::Find("Label"));
  ASSERT_NE(label, nullptr);
  const auto lc = label->GetWorldCorners();
  int rowsWithText = 0;
  bool inText = false;
  for (int y = static_cast<int>(lc[0].y); y < static_cast<int>(lc[1].y); ++y) {
    bool light = false;
    for (int x = static_cast<int>(lc[0].x); x < static_cast<int>(lc[2].x) && !light; ++x)
      light = At(*img, glm::vec3(x, y, 0)).r > 180;
    if (light && !inText) ++rowsWithText;
    inText = light;
  }
  EXPECT_GE(rowsWithText, 2) << "the label's text should wrap onto several lines";
}

// What `zel --scene Showcase --frames 30 --screenshot FILE` does on a machine without a display:
// a headless run still draws offscreen when asked for a screenshot, and writes the last frame.
TEST(ShowcaseRun, HeadlessScreenshotFlagWritesTheLastFrame) {
  EngineLoop::Get().Reset();
  RegisterRenderComponents();
  RegisterUiComponents();
  RunOptions& o = RunOptions::Current();
  const RunOptions saved = o;
  const auto file =
      std::filesystem::temp_directory_path() / ("zel_run_" + std::to_string(::getpid()) + ".png");
  o.headless = true;
  o.frames = 30;
  o.screenshot = file.string();
  std::string whyNot;
  if (!Testing::CanMakeGlContext(whyNot)) GTEST_SKIP() << whyNot;
  Presentation::Install(o);
  ASSERT_TRUE(SceneManager::LoadSceneNow("Showcase"));
  EngineLoop::Get().RunFrames(29);
  EXPECT_FALSE(std::filesystem::exists(file));
  EngineLoop::Get().RunFrames(1);
  EXPECT_TRUE(std::filesystem::exists(file));
  // Quitting afterwards does not write it again over the last frame.
  std::filesystem::remove(file);
  EngineLoop::Get().Quit();
  EXPECT_FALSE(std::filesystem::exists(file));
  Presentation::Shutdown();
  o = saved;
  EngineLoop::Get().Reset();
}
