#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/assets/AssetStore.h"
#include "engine/assets/SceneManager.h"
#include "engine/core/EngineLoop.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiComponents.h"
#include "tests/engine/render/GlTestSupport.h"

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
    EngineLoop::Get().Reset();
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
    EngineLoop::Get().Reset();
    renderer_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  std::unique_ptr<Renderer> renderer_;
  std::filesystem::path dir_;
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
}
