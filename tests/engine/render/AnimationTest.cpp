/*
 * Plays small clips written as JSON and checks what they do to the scene. The fixture opens a test
 * context for each test. A test builds objects, adds clips to an Animation, runs the engine loop
 * for a counted number of frames, then reads the transform or text colour that a curve drives.
 * Sixty frames make one second, so frame counts stand for clip times.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/EngineLoop.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Animation.h"
#include "engine/render/TextMesh.h"
#include "tests/support/TestContext.h"

using namespace Engine;

namespace {
// The expectation doesn't stop the test, so a clip that fails to load is still returned as null,
// with the loader's message in the failure.
std::shared_ptr<AnimationClip> Clip(const char* text) {
  std::string error;
  auto c = AnimationClip::FromJson(nlohmann::json::parse(text), error);
  EXPECT_TRUE(c) << error;
  return c;
}

class AnimationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    context_.emplace(TestSupport::TestContext::Options{.dataFolder = false});
  }
  void TearDown() override { context_.reset(); }

 private:
  std::optional<TestSupport::TestContext> context_;
};
}  // namespace

TEST_F(AnimationTest, ClipsPlayByIdOrNameOnChildrenAndOnceEnds) {
  SceneObject* root = SceneObject::Create("Chest");
  SceneObject* lid = SceneObject::Create("Lid", root);
  auto* anim = root->AddComponent<Animation>();
  anim->AddClip(Clip(R"({"name": "Open", "curves": [
      {"path": "Lid", "property": "localEulerAngles",
       "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 1, "v": [-90, 0, 0]}]}]})"));
  anim->AddClip(Clip(R"({"name": "Pop", "wrap": "Loop", "curves": [
      {"property": "localScale", "keys": [{"t": 0, "v": [1, 1, 1]}, {"t": 0.5, "v": [2, 2, 2]}]}]})"));

  EXPECT_FALSE(anim->Play(5));
  EXPECT_FALSE(anim->Play("Missing"));
  ASSERT_TRUE(anim->Play("Open"));
  EngineLoop::Get().RunFrames(30);
  // Half of the one-second clip gives half of -90 degrees; the angle is read back as 360 - 45 =
  // 315.
  EXPECT_NEAR(lid->GetTransform().LocalEulerAngles().x, 315, 0.5f);  // -45 degrees
  // 30 + 40 frames are about 1.17 s, past the last key at 1 s.
  EngineLoop::Get().RunFrames(40);
  EXPECT_FALSE(anim->IsPlaying());  // a clip played once ends on its last key
  EXPECT_NEAR(lid->GetTransform().LocalEulerAngles().x, 270, 0.01f);

  // Indices follow the order of the AddClip calls, so 1 is "Pop".
  ASSERT_TRUE(anim->Play(1));
  EXPECT_TRUE(anim->IsPlaying("Pop"));
  EngineLoop::Get().RunFrames(45);  // 0.75 s: looped once, halfway through again
  EXPECT_NEAR(root->GetTransform().LocalScale().x, 1.5f, 0.02f);
  anim->Stop();
  EXPECT_FALSE(anim->IsPlaying());
}

TEST_F(AnimationTest, WrapModesMapPlayTime) {
  // PingPong runs backwards on each second pass: 1.25 gives 2 - 1.25 = 0.75, and 2.5 is half way
  // into a forward pass again.
  struct Case {
    const char* wrap;
    float t, want;
  } cases[] = {
      {"Once", 1.5f, 1.0f},       {"Clamp", -1.0f, 0.0f},   {"Loop", 2.25f, 0.25f},
      {"PingPong", 1.25f, 0.75f}, {"PingPong", 2.5f, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.wrap) + " " + std::to_string(c.t));
    auto clip = Clip((std::string(R"({"length": 1, "wrap": ")") + c.wrap + "\"}").c_str());
    EXPECT_NEAR(clip->WrapTime(c.t), c.want, 1e-5f);
  }
}

TEST_F(AnimationTest, ColourCurvesTintTextAndBadClipsAreRefused) {
  SceneObject* o = SceneObject::Create("Label");
  auto* text = o->AddComponent<TextMesh>();
  auto* anim = o->AddComponent<Animation>();
  anim->AddClip(Clip(R"({"name": "Fade", "curves": [{"property": "color",
      "keys": [{"t": 0, "v": [1, 1, 1, 1]}, {"t": 1, "v": [1, 0, 0, 0]}]}]})"));
  anim->Play(0);
  EngineLoop::Get().RunFrames(60);
  EXPECT_NEAR(text->color.g, 0, 0.02f);
  EXPECT_NEAR(text->color.a, 0, 0.02f);

  // In turn: an unknown wrap mode, an unknown property, a scale key with one number instead of
  // three, and an array where an object is expected.
  for (const char* bad :
       {R"({"wrap": "Sideways"})", R"({"curves": [{"property": "size", "keys": []}]})",
        R"({"curves": [{"property": "localScale", "keys": [{"t": 0, "v": [1]}]}]})", R"([1, 2])"}) {
    std::string error;
    EXPECT_FALSE(AnimationClip::FromJson(nlohmann::json::parse(bad), error)) << bad;
    EXPECT_FALSE(error.empty());
  }
}
