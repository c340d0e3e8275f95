// The race's feel in a seeded race: the body squashes and stretches, the picture holds at the
// finish, shakes stay short, and the camera never rides through the start gate or the arch over the
// finish.
#include <algorithm>

#include "../RaceFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PictureWork.h"
#include "game/race/feel/RaceFeel.h"
#include "game/race/feel/RaceFeelConfig.h"

namespace RaceTest {

namespace {

class RaceFeelTest : public RaceFixture {
 protected:
  // Headless runs place no camera and shape no body; these tests read the picture's state.
  void SetUp() override {
    Engine::PictureWork::Force(true);
    RaceFixture::SetUp();
  }
  void TearDown() override {
    RaceFixture::TearDown();
    Engine::PictureWork::Force(false);
  }
  // Plays a seeded race on the autopilot and calls `each` after every frame.
  template <class F>
  void Race(int level, uint64_t seed, F&& each) {
    Random::SeedGlobal(seed);
    bool done = false;
    Zel::RaceLauncher::EnsureRuntime();
    Zel::RaceLauncher::PrepareLevel(level, [&](const Zel::RaceLauncher::Result&) { done = true; });
    Zel::RaceLauncher::Start(true);
    for (int f = 0; f < 60 * 200 && !done; ++f) {
      Frames(1);
      each(f);
    }
    ASSERT_TRUE(done);
  }
};

// Distance from a point to a unit box scaled and placed like the gate's pieces.
float DistanceToBox(const glm::vec3& p, const Transform& box) {
  const glm::vec3 half = box.LossyScale() * 0.5f;
  const glm::vec3 d = glm::max(glm::abs(p - box.Position()) - half, glm::vec3(0));
  return glm::length(d);
}

}  // namespace

TEST_F(RaceFeelTest, BigMomentsShowInThePictureWithinTheirLimits) {
  float squashed = 1, stretched = 1;
  int frozenFrames = 0, freezes = 0, shakeFrames = 0, longestShake = 0;
  bool wasFrozen = false;
  int raceFrames = 0;
  Race(5, 2, [&](int) {
    Zel::RaceFeel* feel = Zel::RaceFeel::Current();
    if (!feel) return;  // the race scene is still loading
    ++raceFrames;
    squashed = std::min(squashed, feel->Shape());
    stretched = std::max(stretched, feel->Shape());
    if (feel->Frozen()) {
      ++frozenFrames;
      if (!wasFrozen) ++freezes;
      EXPECT_LE(feel->FreezeLeft(), Zel::RaceFeelConfig::kMaxFreezeSeconds + 1e-4f);
    }
    wasFrozen = feel->Frozen();
    if (glm::length(feel->ShakeOffset()) > 0) {
      longestShake = std::max(longestShake, ++shakeFrames);
    } else {
      shakeFrames = 0;
    }
  });
  ASSERT_GT(raceFrames, 600);
  EXPECT_LT(squashed, 0.9f) << "a landing squashes the body";
  EXPECT_GT(stretched, 1.1f) << "a take-off stretches it";
  // The finish line and the end-zone landing at least; each 40-60 ms, that is 2-4 frames.
  EXPECT_GE(freezes, 2);
  EXPECT_LE(frozenFrames, freezes * 4);
  EXPECT_GT(longestShake, 0) << "hard impacts shake the camera";
  EXPECT_LE(longestShake, 8) << "never for more than about 120 ms";
}

TEST_F(RaceFeelTest, TheStartCameraStaysClearOfTheGate) {
  for (uint64_t seed : {1u, 2u}) {
    float closest = 1e9f;
    Race(3, seed, [&](int f) {
      if (f > 60 * 6) return;
      SceneObject* banner = SceneObject::Find("Banner");
      Camera* cam = Camera::Main();
      if (!banner || !cam || !Zel::Playground::player) return;  // still loading
      const glm::vec3 eye = cam->GetTransform().Position();
      for (Transform* piece : banner->GetTransform().Parent()->Children()) {
        const std::string& n = piece->GetSceneObject()->Name();
        if (n == "Banner" || n == "Post_L" || n == "Post_R")
          closest = std::min(closest, DistanceToBox(eye, *piece));
      }
    });
    // The near plane and a view that the bar would fill stay well away.
    EXPECT_GT(closest, 1.5f) << "seed " << seed;
  }
}

TEST_F(RaceFeelTest, TheFinishCameraPassesWellUnderTheArch) {
  // Runs whose camera went within a metre of the old arch over the lip, and a plain one.
  for (auto [level, seed] : {std::pair{12, 4u}, {14, 6u}, {16, 1u}}) {
    float closest = 1e9f;
    Race(level, seed, [&](int) {
      SceneObject* arch = SceneObject::Find("Arch");
      Camera* cam = Camera::Main();
      if (!arch || !cam || !Zel::Playground::player) return;
      const glm::vec3 eye = cam->GetTransform().Position();
      std::vector<Transform*> pieces = arch->GetTransform().Children();
      pieces.push_back(&arch->GetTransform());
      for (Transform* piece : pieces)
        if (piece->GetSceneObject()->GetComponent<Engine::MeshRenderer>())
          closest = std::min(closest, DistanceToBox(eye, *piece));
    });
    EXPECT_GT(closest, 1.5f) << "level " << level << " seed " << seed;
  }
}

}  // namespace RaceTest
