#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/EngineLoop.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "frame/ui/paths/Bezier.h"
#include "frame/ui/paths/BezierLine.h"

using namespace Lumora;
using Engine::SceneObject;

namespace {
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}
struct Fresh {
  Fresh() { Engine::EngineLoop::Get().Reset(); }
  ~Fresh() { Engine::EngineLoop::Get().Reset(); }
};
}  // namespace

TEST(BezierTest, EndsAndHandValues) {
  const glm::vec3 p0(0, 0, 0), p1(0, 4, 0), p2(8, 4, 0), p3(8, 0, 2);
  struct Case {
    float t;
    glm::vec3 want;
  };
  const Case cases[] = {
      {0, p0},
      {1, p3},
      {0.5f, (p0 + 3.0f * p1 + 3.0f * p2 + p3) / 8.0f},  // (4, 3, 0.25)
      // (1-t)^3 = 27/64, 3(1-t)^2 t = 27/64, 3(1-t)t^2 = 9/64, t^3 = 1/64
      {0.25f, {(9 * 8 + 8) / 64.0f, (27 * 4 + 9 * 4) / 64.0f, 2 / 64.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    ExpectNear(Bezier::GetPoint(c.t, p0, p1, p2, p3), c.want);
  }
  ExpectNear(Bezier::GetPoint(0.5f, p0, p1, p2, p3), {4, 3, 0.25f});
  // The handle form: the end direction points back from the end.
  ExpectNear(Bezier::GetPoint(p0, p1 - p0, p3, p2 - p3, 0.5f), {4, 3, 0.25f});
  ExpectNear(Bezier::GetPoint(p0, p1 - p0, p3, p2 - p3, 1), p3);
}

TEST(BezierTest, LineFollowsTheCurveAndRebuildsOnEveryWrite) {
  Fresh fresh;
  SceneObject* o = SceneObject::Create("Line");
  auto* line = o->AddComponent<Engine::LineRenderer>();
  line->SetPositionCount(5);
  auto* bezier = o->AddComponent<BezierLine>();
  EXPECT_EQ(bezier->liner.Get(), line);  // its own object's renderer
  bezier->SetStartPoint({0, 0, 0});
  bezier->SetStartDirection({0, 4, 0});
  bezier->SetEndPoint({8, 0, 2});
  ExpectNear(line->GetPosition(2),
             Bezier::GetPoint(0.5f, {0, 0, 0}, {0, 4, 0}, {8, 0, 2}, {8, 0, 2}));
  bezier->SetEndDirection({0, 4, -2});
  ExpectNear(line->GetPosition(0), {0, 0, 0});
  ExpectNear(line->GetPosition(2), {4, 3, 0.25f});
  ExpectNear(line->GetPosition(4), {8, 0, 2});
  ExpectNear(line->GetPosition(1),
             Bezier::GetPoint(0.25f, {0, 0, 0}, {0, 4, 0}, {8, 4, 0}, {8, 0, 2}));
  // One point sits at the start; none is nothing to do.
  line->SetPositionCount(1);
  bezier->SetStartPoint({1, 1, 1});
  ExpectNear(line->GetPosition(0), {1, 1, 1});
  line->SetPositionCount(0);
  bezier->Rebuild();
}

TEST(LineRendererTest, RibbonOfTheWidthFacingTheCamera) {
  Fresh fresh;
  SceneObject* camObject = SceneObject::Create("Camera");
  camObject->SetTag("MainCamera");
  camObject->AddComponent<Engine::Camera>();
  camObject->GetTransform().SetPosition({0, 0, -10});  // looking along +z at the line

  SceneObject* o = SceneObject::Create("Line");
  o->GetTransform().SetPosition({0, 1, 0});
  auto* line = o->AddComponent<Engine::LineRenderer>();
  line->width = 0.5f;
  line->SetPositions({{0, 0, 0}, {2, 0, 0}, {2, 0, 0}, {4, 0, 0}});  // with a repeated point
  Engine::EngineLoop::Get().RunFrames(1);
  const Engine::Mesh& m = *line->RibbonMesh();
  ASSERT_EQ(m.VertexCount(), 8u);
  EXPECT_EQ(m.TriangleCount(), 6u);
  EXPECT_TRUE(m.Validate().empty()) << m.Validate();
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    // Centred on the point, across the line by the width, square to the view.
    const glm::vec3 mid = (m.positions[2 * i] + m.positions[2 * i + 1]) * 0.5f;
    const glm::vec3 side = m.positions[2 * i + 1] - m.positions[2 * i];
    EXPECT_NEAR(glm::distance(mid, line->positions[i]), 0, 1e-5);
    EXPECT_NEAR(glm::length(side), 0.5f, 1e-5);
    EXPECT_NEAR(side.x, 0, 1e-5);
    EXPECT_NEAR(glm::dot(side, glm::vec3(0, 0, -10) - (mid + glm::vec3(0, 1, 0))), 0, 1e-4);
  }
  // Front faces toward the camera.
  const glm::vec3 a = m.positions[m.indices[0]], b = m.positions[m.indices[1]],
                  c = m.positions[m.indices[2]];
  EXPECT_LT(glm::cross(b - a, c - a).z, 0);
  // It draws through the object's mesh filter and renderer.
  EXPECT_EQ(o->GetComponent<Engine::MeshFilter>()->SharedMesh(), line->RibbonMesh());
  ASSERT_TRUE(o->GetComponent<Engine::MeshRenderer>()->SharedMaterial());

  // Moving a point rebuilds at the next frame.
  const uint64_t version = m.Version();
  line->positions[3] = {4, 2, 0};
  Engine::EngineLoop::Get().RunFrames(1);
  EXPECT_GT(m.Version(), version);
  EXPECT_NEAR((m.positions[6] + m.positions[7]).y * 0.5f, 2, 1e-5);
  // In the object's own plane instead: flat in xy, across the line within it.
  line->alignment = Engine::LineRenderer::Alignment::TransformZ;
  line->positions[3] = {4, 0, 0};
  Engine::EngineLoop::Get().RunFrames(1);
  for (size_t i = 0; i < 8; ++i) {
    EXPECT_NEAR(m.positions[i].z, 0, 1e-5);
    EXPECT_NEAR(std::abs(m.positions[i].y), 0.25f, 1e-5);
  }
  // Fewer than two points: nothing to draw.
  line->SetPositionCount(1);
  Engine::EngineLoop::Get().RunFrames(1);
  EXPECT_EQ(m.TriangleCount(), 0u);
}
