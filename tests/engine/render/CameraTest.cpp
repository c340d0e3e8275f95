/*
 * Checks how cameras turn world points into screen points and rays, which camera counts as the
 * main one, and how a fixed aspect is fitted into a window. The camera tests share a fixture that
 * sets a 540 x 960 screen, so its centre is (270, 480), and build their cameras with MakeCamera.
 * The letterbox tests are plain arithmetic on sizes and need no scene.
 */
#include <gtest/gtest.h>

#include <optional>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/EngineLoop.h"
#include "engine/core/Screen.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Letterbox.h"
#include "engine/render/Window.h"
#include "tests/support/TestContext.h"

using namespace Engine;

namespace {
class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    context_.emplace(TestSupport::TestContext::Options{.dataFolder = false});
    Screen::Set(540, 960);
  }
  void TearDown() override { context_.reset(); }

  // The tag is set before the camera is added; by default the camera is a candidate for
  // Camera::Main.
  Camera* MakeCamera(const glm::vec3& pos, const glm::vec3& euler, const char* tag = "MainCamera") {
    SceneObject* o = SceneObject::Create("Camera");
    o->SetTag(tag);
    o->GetTransform().SetPosition(pos);
    o->GetTransform().SetEulerAngles(euler);
    return o->AddComponent<Camera>();
  }

 private:
  std::optional<TestSupport::TestContext> context_;
};
}  // namespace

TEST_F(CameraTest, CentreRayLooksAlongForwardAndWorldPointsRoundTrip) {
  for (bool ortho : {false, true}) {
    SCOPED_TRACE(ortho ? "orthographic" : "perspective");
    // Moved and turned on two axes, so a mistake in either the position or the rotation shows.
    Camera* cam = MakeCamera({1, 2, -5}, {20, 35, 0});
    cam->orthographic = ortho;
    const Ray r = cam->ScreenPointToRay({270, 480});
    EXPECT_TRUE(glm::all(glm::epsilonEqual(r.direction, cam->GetTransform().Forward(), 1e-4f)));

    for (const glm::vec3 p : {glm::vec3(0, 0, 0), glm::vec3(3, -1, 4), glm::vec3(-2, 5, 10)}) {
      const glm::vec3 s = cam->WorldToScreenPoint(p);
      // Depth is the distance along the forward axis, in world units.
      EXPECT_NEAR(s.z, glm::dot(p - glm::vec3(1, 2, -5), cam->GetTransform().Forward()), 1e-3f);
      const glm::vec3 back = cam->ScreenToWorldPoint(s);
      EXPECT_TRUE(glm::all(glm::epsilonEqual(back, p, 2e-3f)))
          << back.x << " " << back.y << " " << back.z;
      // The ray through the projected point passes through the point.
      const Ray pr = cam->ScreenPointToRay(glm::vec2(s));
      // The dot product is the distance along the ray to the point nearest p; it needs no division
      // because the direction has length one.
      const float t = glm::dot(p - pr.origin, pr.direction);
      EXPECT_LT(glm::length(pr.GetPoint(t) - p), 2e-3f);
    }
    // The next pass makes another camera with the same tag, so this one is switched off first.
    cam->GetSceneObject()->SetActive(false);
  }
}

TEST_F(CameraTest, LeftHandedAxesMapToTheScreen) {
  // Looking along +z from the origin: +x is right on screen, +y is up.
  Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0});
  // Screen y grows upward, so a point above the axis lands above 480.
  const glm::vec3 right = cam->WorldToScreenPoint({1, 0, 5});
  const glm::vec3 up = cam->WorldToScreenPoint({0, 1, 5});
  EXPECT_GT(right.x, 270);
  EXPECT_NEAR(right.y, 480, 1e-3f);
  EXPECT_GT(up.y, 480);
  EXPECT_NEAR(up.x, 270, 1e-3f);
  EXPECT_GT(right.z, 0);
  // Behind the camera the depth is negative.
  EXPECT_LT(cam->WorldToScreenPoint({0, 0, -3}).z, 0);
}

TEST_F(CameraTest, MainCameraPrefersTheTagAndScreenRaysFollowIt) {
  Camera* other = MakeCamera({0, 0, 0}, {0, 90, 0}, "Untagged");
  EXPECT_EQ(Camera::Main(), other);
  // Turned 90 degrees about x it looks straight down, while the other camera looks along x, so the
  // ray's direction tells which one was used.
  Camera* main = MakeCamera({0, 10, 0}, {90, 0, 0});
  EXPECT_EQ(Camera::Main(), main);
  const Ray r = Screen::PointToRay({270, 480});
  EXPECT_TRUE(glm::all(glm::epsilonEqual(r.direction, glm::vec3(0, -1, 0), 1e-4f)));
  // A camera drops out both when its component is disabled and when its object is inactive.
  main->SetEnabled(false);
  EXPECT_EQ(Camera::Main(), other);
  other->GetSceneObject()->SetActive(false);
  EXPECT_EQ(Camera::Main(), nullptr);
  EXPECT_EQ(Screen::PointToRay({0, 0}).direction, glm::vec3(0, 0, 1));  // no camera: a default ray
}

TEST_F(CameraTest, CamerasDrawInDepthOrder) {
  Camera* a = MakeCamera({0, 0, 0}, {0, 0, 0});
  Camera* b = MakeCamera({0, 0, 0}, {0, 0, 0});
  // Depths run against the order of creation, so the sorted list can't match by chance.
  a->depth = 5;
  b->depth = -1;
  EXPECT_EQ(Camera::AllCameras(), (std::vector<Camera*>{b, a}));
}

TEST(Letterbox, FitsThePortraitAspectCentred) {
  // The view keeps 540:960 and the spare space is halved: 1280 - 540 = 740 gives x = 370, and 1200
  // - 960 = 240 gives y = 120. One spare pixel halves to 0 in whole numbers.
  struct Case {
    int w, h;
    Viewport want;
  } cases[] = {
      {540, 960, {0, 0, 540, 960}},      // exact
      {1080, 1920, {0, 0, 1080, 1920}},  // HiDPI exact
      {1280, 960, {370, 0, 540, 960}},   // wide: bars left and right
      {540, 1200, {0, 120, 540, 960}},   // tall: bars top and bottom
      {541, 960, {0, 0, 540, 960}},      // one pixel wider: centred with rounding
      {0, 960, {0, 0, 0, 0}},            // minimised
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    const Viewport v = Letterbox(c.w, c.h, 540, 960);
    EXPECT_EQ(v.x, c.want.x);
    EXPECT_EQ(v.y, c.want.y);
    EXPECT_EQ(v.width, c.want.width);
    EXPECT_EQ(v.height, c.want.height);
  }
}

TEST(Letterbox, TheGameViewStaysPortraitWhateverTheWindow) {
  // Portrait sizes at least as tall as 540:960 are kept; a landscape or empty size falls back to
  // 540 x 960.
  EXPECT_EQ(Window::GameAspect(540, 960), glm::ivec2(540, 960));
  EXPECT_EQ(Window::GameAspect(1080, 2400), glm::ivec2(1080, 2400));  // a taller phone
  EXPECT_EQ(Window::GameAspect(1280, 720), glm::ivec2(540, 960));     // landscape: letterboxed
  EXPECT_EQ(Window::GameAspect(0, 0), glm::ivec2(540, 960));
}
