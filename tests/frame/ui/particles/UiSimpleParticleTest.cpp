/*
 * Checks UiSimpleParticle, a layer to which quads are added by hand: their flight, size over life,
 * stop events, drift and the mesh built from them. Tests add quads to a layer under a canvas, run
 * frames at sixty to the second, then read the quads list or call BuildMesh for the geometry. With
 * the default life of one second a quad is at its largest after 30 frames and gone after 61. The
 * time scale is global, so it has to be put back after a test changes it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "engine/core/EngineLoop.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiMesh.h"
#include "frame/ui/particles/UiSimpleParticle.h"
#include "tests/support/TestContext.h"

using namespace Lumora;

namespace {

class UiSimpleParticleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    context_.emplace(TestSupport::TestContext::Options{.dataFolder = false});
  }
  void TearDown() override {
    // Done here as well as in the test, because a failed ASSERT leaves the test body early and
    // would pass the changed scale on to the next test.
    Engine::Time::SetTimeScale(1);
    context_.reset();
  }

  // A layer 200 x 100 under a canvas with the given scale factor.
  UiSimpleParticle* Layer(float scaleFactor = 1) {
    Engine::SceneObject* root = Engine::SceneObject::Create("canvas");
    root->AddComponent<Engine::RectTransform>();
    root->AddComponent<Engine::Canvas>()->SetScaleFactor(scaleFactor);
    Engine::SceneObject* o = Engine::SceneObject::Create("layer");
    o->GetTransform().SetParent(&root->GetTransform(), false);
    o->AddComponent<Engine::RectTransform>()->SetSizeDelta({200, 100});
    auto* layer = o->AddComponent<UiSimpleParticle>();
    layer->spriteSize = {10, 10};
    return layer;
  }

  // Builds a new mesh and measures between vertices 0 and 2, opposite corners of the first quad,
  // so later quads are ignored. The result is -1 when nothing is drawn, which cannot be mistaken
  // for a quad shrunk to almost zero.
  static float HalfWidth(UiSimpleParticle* layer) {
    Engine::UiMesh mesh;
    layer->BuildMesh(mesh);
    if (mesh.vertices.empty()) return -1;
    return (mesh.vertices[2].position.x - mesh.vertices[0].position.x) * 0.5f;
  }

  static void Frames(int n) { Engine::EngineLoop::Get().RunFrames(n); }

 private:
  std::optional<TestSupport::TestContext> context_;
};

TEST_F(UiSimpleParticleTest, OnePointQuadFliesToTheOriginGrowingThenShrinking) {
  UiSimpleParticle* layer = Layer();
  int stops = 0;
  layer->OnQuadStop.Add([&] { ++stops; });
  layer->Add({100, 0, 0});
  ASSERT_EQ(layer->quads.size(), 1u);
  EXPECT_FLOAT_EQ(layer->quads[0].right.y, 1);  // (100, 0) turned a quarter
  EXPECT_FLOAT_EQ(layer->quads[0].end.x, 0);

  Frames(30);  // half of a one-second life
  ASSERT_EQ(layer->quads.size(), 1u);
  EXPECT_NEAR(layer->quads[0].position.x, 50, 0.5f);
  EXPECT_NEAR(HalfWidth(layer), 10, 0.2f);  // full size at half life

  Frames(29);
  ASSERT_EQ(layer->quads.size(), 1u);
  // After 59 of 60 frames a sixtieth of the way from 100 to 0 is left, about 1.67.
  EXPECT_NEAR(layer->quads[0].position.x, 100.0f / 60, 0.5f);
  EXPECT_LT(HalfWidth(layer), 1);  // nearly gone at the end

  Frames(2);
  EXPECT_TRUE(layer->quads.empty());
  EXPECT_EQ(stops, 1);
  EXPECT_EQ(HalfWidth(layer), -1);
}

TEST_F(UiSimpleParticleTest, QuadsEndingTogetherRaiseOneEventEachAndOneFinalEvent) {
  UiSimpleParticle* layer = Layer();
  int quadStops = 0, particleStops = 0;
  layer->OnQuadStop.Add([&] { ++quadStops; });
  layer->OnParticleStop.Add([&] { ++particleStops; });
  // The same life and the same starting frame make all three end together, though their paths
  // differ in length.
  for (int i = 0; i < 3; ++i) layer->Add({10.0f * i, 5, 0});
  Frames(70);
  EXPECT_EQ(quadStops, 3);
  EXPECT_EQ(particleStops, 1);

  // Clear drops quads silently.
  layer->Add({1, 1, 0});
  layer->Clear();
  // Long enough to outlast the cleared quad's life, so an event that was merely late would show up
  // here.
  Frames(70);
  EXPECT_EQ(quadStops, 3);
  EXPECT_EQ(particleStops, 1);
}

TEST_F(UiSimpleParticleTest, DriftIsInLayerUnitsOfTheCanvasScaleAndUsesScaledTime) {
  struct Case {
    float scaleFactor, timeScale, expectedRise;  // after 0.5 s with gravity 1
  };
  // A scale factor of 2 halves the rise from 50 to 25, and a time scale of 0 stops the drift
  // altogether.
  for (const Case& c : {Case{1, 1, 50}, Case{2, 1, 25}, Case{1, 0, 0}}) {
    SCOPED_TRACE(c.scaleFactor * 10 + c.timeScale);
    Engine::EngineLoop::Get().Reset();
    Engine::Time::SetTimeScale(c.timeScale);
    UiSimpleParticle* layer = Layer(c.scaleFactor);
    // With a life of 2 s, 30 frames bring the age to 0.5 / 2 = 0.25: age is a share of the life,
    // not seconds.
    layer->startLife = {2, 2};
    layer->gravityOverLife = AnimationCurve::Linear(0, 1, 1, 1);
    layer->Add({0, 0, 0}, {0, 0, 0}, glm::vec4(1));
    Frames(30);
    ASSERT_EQ(layer->quads.size(), 1u);
    // The quad was added with the same start and end, so whatever end.y holds now is drift alone.
    EXPECT_NEAR(layer->quads[0].end.y, c.expectedRise, 1.0f);
    // Life runs on unscaled time whatever the time scale.
    EXPECT_NEAR(layer->quads[0].age, 0.25f, 0.01f);
    Engine::Time::SetTimeScale(1);
  }
}

TEST_F(UiSimpleParticleTest, TwoPointQuadKeepsItsTintSizeAndPath) {
  UiSimpleParticle* layer = Layer();
  layer->color = {1, 1, 1, 0.5f};
  layer->Add({0, 0, 0}, {0, 40, 0}, {1, 0, 0, 1}, 2);
  const auto& q = layer->quads[0];
  EXPECT_FLOAT_EQ(q.size, 2);
  EXPECT_FLOAT_EQ(q.right.x, -1);  // up turned a quarter anticlockwise
  Frames(30);
  EXPECT_NEAR(layer->quads[0].position.y, 20, 0.5f);
  Engine::UiMesh mesh;
  layer->BuildMesh(mesh);
  ASSERT_EQ(mesh.vertices.size(), 4u);
  // The quad's tint is multiplied by the layer's colour: (1, 0, 0, 1) times (1, 1, 1, 0.5) gives
  // red at half alpha.
  EXPECT_FLOAT_EQ(mesh.vertices[0].color.g, 0);
  EXPECT_FLOAT_EQ(mesh.vertices[0].color.a, 0.5f);
  // spriteSize is a half extent: 10 times the quad's size 2 is 20 to each side, so 40 across at
  // half life.
  EXPECT_NEAR(mesh.vertices[2].position.x - mesh.vertices[0].position.x, 40, 0.5f);
}

TEST_F(UiSimpleParticleTest, ZeroSpriteSizeTakesHalfTheRectangle) {
  UiSimpleParticle* layer = Layer();
  // Zero falls back to half the 200 x 100 rectangle, 100 x 50 as half extents, so at half life the
  // quad covers the whole layer.
  layer->spriteSize = {0, 0};
  layer->Add({0, 0, 0});
  Frames(30);
  Engine::UiMesh mesh;
  layer->BuildMesh(mesh);
  ASSERT_EQ(mesh.vertices.size(), 4u);
  EXPECT_NEAR(mesh.vertices[2].position.x - mesh.vertices[0].position.x, 200, 2);
  EXPECT_NEAR(mesh.vertices[2].position.y - mesh.vertices[0].position.y, 100, 1);
}

}  // namespace
