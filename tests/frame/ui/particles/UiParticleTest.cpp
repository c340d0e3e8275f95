/*
 * Runs UiParticle emitters in the engine loop and checks steady emission, timed bursts, stopping,
 * and where quads start and end. Each test takes an emitter from the fixture, adjusts its public
 * fields before the first frame, advances a number of frames and then inspects the quads list.
 * Sixty frames make one second, and the context is rebuilt for each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "engine/core/EngineLoop.h"
#include "engine/ui/RectTransform.h"
#include "frame/ui/particles/UiParticle.h"
#include "tests/support/TestContext.h"

using namespace Lumora;

namespace {

class UiParticleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    context_.emplace(TestSupport::TestContext::Options{.dataFolder = false});
  }
  void TearDown() override { context_.reset(); }

  // An emitter 100 x 60 with long-lived quads, so each emission stays countable.
  UiParticle* Emitter(float rate, std::vector<glm::vec3> bursts = {}) {
    Engine::SceneObject* o = Engine::SceneObject::Create("emitter");
    o->AddComponent<Engine::RectTransform>()->SetSizeDelta({100, 60});
    auto* p = o->AddComponent<UiParticle>();
    p->startLife = {100, 100};
    p->rateOverTime = rate;
    p->bursts = std::move(bursts);
    return p;
  }
  static void Frames(int n) { Engine::EngineLoop::Get().RunFrames(n); }

 private:
  std::optional<TestSupport::TestContext> context_;
};

TEST_F(UiParticleTest, SteadyRateEmitsAboutOneQuadPerInterval) {
  UiParticle* p = Emitter(10);
  Frames(1);
  ASSERT_TRUE(p->IsPlaying());  // plays on create
  Frames(59);
  // One quad at most per frame, once more than 0.1 s has passed since the last one.
  EXPECT_GE(p->quads.size(), 8u);
  // At rate 10 the wait must exceed 0.1 s, which is 6 frames exactly and may take a seventh. One
  // second therefore gives between 60 / 7, about 8, and 60 / 6 = 10 quads.
  EXPECT_LE(p->quads.size(), 10u);
}

TEST_F(UiParticleTest, BurstFiresOnceAtItsTimeAndAgainAfterPlay) {
  UiParticle* p = Emitter(0, {{0.5f, 2, 2}});
  // 28 frames are about 0.47 s, just short of the burst at 0.5 s; the next 4 reach about 0.53 s.
  Frames(28);
  EXPECT_TRUE(p->quads.empty());
  Frames(4);
  EXPECT_EQ(p->quads.size(), 2u);
  Frames(120);
  EXPECT_EQ(p->quads.size(), 2u);

  p->Play();
  Frames(32);
  // Play starts the burst's clock again but keeps the quads still alive, so 2 + 2 = 4.
  EXPECT_EQ(p->quads.size(), 4u);
}

TEST_F(UiParticleTest, BurstCountRoundsUpAndNeverGoesNegative) {
  struct Case {
    float count;
    size_t quads;
  };
  // Earlier emitters stay in the scene, so each case counts the quads of its own emitter.
  for (const Case& c : {Case{2.3f, 3}, Case{1, 1}, Case{0, 0}, Case{-2, 0}}) {
    SCOPED_TRACE(c.count);
    UiParticle* p = Emitter(0, {{0, c.count, c.count}});
    Frames(2);
    EXPECT_EQ(p->quads.size(), c.quads);
  }
}

TEST_F(UiParticleTest, StopKeepsLiveQuadsUnlessCleared) {
  UiParticle* p = Emitter(0, {{0, 3, 3}});
  Frames(2);
  ASSERT_EQ(p->quads.size(), 3u);
  p->SetIsPlaying(false);
  EXPECT_FALSE(p->IsPlaying());
  EXPECT_EQ(p->quads.size(), 3u);
  // The burst is already spent, so without a rate an unchanged count would prove nothing about
  // stopping.
  p->rateOverTime = 60;
  Frames(30);
  EXPECT_EQ(p->quads.size(), 3u);  // stopped: no more emission
  p->Stop(true);
  EXPECT_TRUE(p->quads.empty());
}

TEST_F(UiParticleTest, QuadsFlyOutwardsFromTheInsideOrTheEdgeOfTheRectangle) {
  for (auto from : {UiParticle::EmitFrom::Volume, UiParticle::EmitFrom::Eadge}) {
    SCOPED_TRACE(static_cast<int>(from));
    UiParticle* p = Emitter(0, {{0, 40, 40}});
    p->emitFrom = from;
    Frames(2);
    ASSERT_EQ(p->quads.size(), 40u);
    for (const auto& q : p->quads) {
      // A quad starts at half its emission point and ends at one and a half times it: point (50,
      // 12) gives start (25, 6) and end (75, 18).
      glm::vec2 point = glm::vec2(q.start) / 0.5f;  // the emission point
      EXPECT_LE(std::abs(point.x), 50.001f);
      EXPECT_LE(std::abs(point.y), 30.001f);
      if (from == UiParticle::EmitFrom::Eadge) {
        EXPECT_TRUE(std::abs(std::abs(point.x) - 50) < 1e-3f ||
                    std::abs(std::abs(point.y) - 30) < 1e-3f);
      }
      EXPECT_NEAR(q.end.x, point.x * 1.5f, 1e-3f);
      EXPECT_NEAR(q.end.y, point.y * 1.5f, 1e-3f);
    }
  }
}

}  // namespace
