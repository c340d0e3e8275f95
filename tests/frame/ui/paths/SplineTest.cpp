#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "engine/core/EngineLoop.h"
#include "frame/ui/paths/Spline.h"
#include "frame/ui/paths/SplinePoint.h"
#include "frame/ui/paths/TestSpline.h"
#include "tests/support/TestContext.h"

using namespace Lumora;
using Engine::SceneObject;

namespace {

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}
bool Finite(const Section::Point& p) {
  for (const glm::vec3& v : {p.position, p.forward, p.upward})
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return false;
  return std::isfinite(p.distance);
}

class SplineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    context_.emplace(TestSupport::TestContext::Options{.dataFolder = false});
    spline = SceneObject::Create("Spline")->AddComponent<Spline>();
  }
  void TearDown() override { context_.reset(); }

  // A marker below the spline (or below another object) at a local position, turned about y.
  SplinePoint* Marker(glm::vec3 pos, float yaw = 0, SceneObject* parent = nullptr) {
    SceneObject* o = SceneObject::Create("Point", parent ? parent : spline->GetSceneObject());
    o->GetTransform().SetLocalPosition(pos);
    o->GetTransform().SetLocalEulerAngles({0, yaw, 0});
    return o->AddComponent<SplinePoint>();
  }
  void Manual(int parts, float power) {
    spline->automatic = false;
    spline->parts = parts;
    spline->power = power;
  }

  Spline* spline = nullptr;

 private:
  std::optional<TestSupport::TestContext> context_;
};

}  // namespace

TEST_F(SplineTest, StraightPairPlacesByDistance) {
  Manual(10, 0);
  Marker({0, 0, 0});
  Marker({0, 0, 10});
  spline->Create();
  ASSERT_EQ(spline->sections.size(), 1u);
  const Section& s = spline->sections[0];
  EXPECT_EQ(s.points.size(), 10u);  // parts - 1 segments
  EXPECT_NEAR(spline->Length(), 10, 1e-4);
  EXPECT_NEAR(s.Length(), 10, 1e-4);
  for (const Section::Point& p : s.points) {
    EXPECT_NEAR(p.position.x, 0, 1e-6);
    EXPECT_NEAR(p.position.z, p.distance, 1e-4);
    ExpectNear(p.forward, {0, 0, 1});
  }
  struct Case {
    float distance;
    float z;
  };
  const Case cases[] = {{0, 0}, {3.7f, 3.7f}, {10, 10}, {15, 10}, {-2, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    const Section::Point p = spline->GetPoint(c.distance);
    ExpectNear(p.position, {0, 0, c.z});
    ExpectNear(p.forward, {0, 0, 1});
    ExpectNear(p.upward, {0, 1, 0});
    EXPECT_EQ(p.distance, c.distance);  // the asked distance, even past the ends
  }

  // World placement: the spline moved, turned a quarter to the right, and later on a route.
  spline->GetTransform().SetPosition({5, 0, 0});
  spline->GetTransform().SetEulerAngles({0, 90, 0});
  spline->StartDistance = 100;
  const Section::Point p = spline->GetPoint(103);
  ExpectNear(p.position, {8, 0, 0});
  ExpectNear(p.forward, {1, 0, 0});
  ExpectNear(p.upward, {0, 1, 0});
  EXPECT_EQ(p.distance, 103);
  ExpectNear(spline->GetLocalPoint(3).position, {0, 0, 3});
}

TEST_F(SplineTest, QuarterCircleKeepsRadiusAndTangent) {
  // A quarter circle of radius 10 around (10, 0, 0): from the origin heading +z to (10, 0, 10)
  // heading +x. Handles of 0.5523 R make the cubic hug the circle.
  const float r = 10;
  Manual(65, 0.5523f * r / glm::distance(glm::vec3(0), glm::vec3(r, 0, r)));
  Marker({0, 0, 0});
  Marker({r, 0, r}, 90);
  spline->Create();
  ASSERT_EQ(spline->sections.size(), 1u);
  EXPECT_NEAR(spline->Length(), 3.14159265f * r / 2, 0.01f);
  const glm::vec3 centre(r, 0, 0);
  for (const Section::Point& p : spline->sections[0].points)
    EXPECT_NEAR(glm::distance(p.position, centre), r, 0.005f);
  for (float fraction : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
    SCOPED_TRACE(fraction);
    const float angle = fraction * 3.14159265f / 2;
    const Section::Point p = spline->GetPoint(fraction * spline->Length());
    ExpectNear(p.position, {r - r * std::cos(angle), 0, r * std::sin(angle)}, 0.02f);
    // Samples point along their chords, half a step (0.7 degrees) behind the tangent.
    ExpectNear(p.forward, {std::sin(angle), 0, std::cos(angle)}, 0.02f);
    ExpectNear(p.upward, {0, 1, 0});
  }
}

TEST_F(SplineTest, AutomaticSamplingFromTheMarkersLayout) {
  struct Case {
    float d, a;
    int parts;
  };
  // 10 x (40 / 10.1 x 0.3) x 1.75 = 20.79; the same way: 11.88; on one spot: none; 8.45.
  const Case cases[] = {{10, 1, 21}, {10, 0, 12}, {0, 1, 0}, {1, 0, 8}};
  for (const Case& c : cases) EXPECT_EQ(Spline::AutoParts(c.d, c.a), c.parts) << c.d << " " << c.a;

  // Two markers 10 apart facing each other: 20 segments, handles 0.75 of the distance.
  Marker({0, 0, 0});
  Marker({0, 0, 10}, 180);
  spline->Create();
  ASSERT_EQ(spline->sections.size(), 1u);
  const Section& s = spline->sections[0];
  ASSERT_EQ(s.points.size(), 21u);
  // Controls at z = 0, 7.5, 10 + 7.5, 10: the middle sample is (22.5 + 52.5 + 10) / 8.
  EXPECT_NEAR(s.points[10].position.z, 10.625f, 1e-4);
  ExpectNear(s.points.back().forward, {0, 0, -1});
}

TEST_F(SplineTest, SectionsJoinAlongTheMarkersInHierarchyOrder) {
  Manual(4, 0);
  Marker({0, 0, 0});
  SceneObject* group = SceneObject::Create("Group", spline->GetSceneObject());
  Marker({0, 0, 10}, 0, group);                               // nested markers count, in tree order
  Marker({0, 5, 10}, 0)->GetSceneObject()->SetActive(false);  // inactive ones do not
  Marker({0, 0, 30});
  spline->Create();
  ASSERT_EQ(spline->sections.size(), 2u);
  EXPECT_NEAR(spline->sections[1].startDistance, 10, 1e-4);
  EXPECT_NEAR(spline->Length(), 30, 1e-4);
  EXPECT_EQ(spline->GetSection(15), &spline->sections[1]);
  EXPECT_EQ(spline->GetSection(5), &spline->sections[0]);
  EXPECT_EQ(spline->GetSection(99), &spline->sections[1]);
  EXPECT_EQ(spline->GetSection(-1), &spline->sections[0]);
  ExpectNear(spline->GetPoint(15).position, {0, 0, 15});
  ExpectNear(spline->GetPoint(40).position, {0, 0, 30});
}

TEST_F(SplineTest, TooFewMarkersAnswerZeroPoints) {
  EXPECT_EQ(spline->GetSection(0), nullptr);
  const Section::Point none = spline->GetLocalPoint(4);
  EXPECT_EQ(none.position, glm::vec3(0));
  EXPECT_EQ(none.forward, glm::vec3(0));
  EXPECT_EQ(none.distance, 0);
  Marker({1, 2, 3});
  spline->Create();
  EXPECT_TRUE(spline->sections.empty());
  EXPECT_EQ(spline->Length(), 0);
  EXPECT_EQ(spline->GetPoint(4).position, glm::vec3(0));
  EXPECT_EQ(spline->GetPoint(4).upward, glm::vec3(0));
  EXPECT_EQ(Section{}.GetLocalPoint(1).position, glm::vec3(0));

  // A second marker later: asking for a point builds the path.
  Marker({1, 2, 13});
  ExpectNear(spline->GetLocalPoint(5).position, {1, 2, 8});
  EXPECT_EQ(spline->sections.size(), 1u);
}

TEST_F(SplineTest, MarkersOnOneSpotGiveFinitePoints) {
  // Automatic: the pair on one spot gets no samples of its own; it still joins the path.
  Marker({0, 0, 0});
  Marker({0, 0, 0});
  Marker({0, 0, 10});
  spline->Create();
  ASSERT_EQ(spline->sections.size(), 2u);
  EXPECT_EQ(spline->sections[0].Length(), 0);
  EXPECT_NEAR(spline->Length(), 10, 1e-3);
  for (float d : {-1.0f, 0.0f, 0.001f, 5.0f, 10.0f, 11.0f}) {
    SCOPED_TRACE(d);
    const Section::Point p = spline->GetPoint(d);
    EXPECT_TRUE(Finite(p));
    EXPECT_NEAR(p.position.z, std::clamp(d, 0.0f, 10.0f), 1e-3);
  }

  // Manual sampling on one spot, turning from +z to +x: the directions turn in between.
  spline->GetSceneObject()->GetTransform().GetChild(2)->GetSceneObject()->SetActive(false);
  spline->GetSceneObject()->GetTransform().GetChild(1)->SetLocalEulerAngles({0, 90, 0});
  Manual(5, 0.5f);
  spline->Create();
  ASSERT_EQ(spline->sections.size(), 1u);
  const Section& s = spline->sections[0];
  ASSERT_EQ(s.points.size(), 5u);
  for (const Section::Point& p : s.points) {
    EXPECT_TRUE(Finite(p));
    EXPECT_NEAR(glm::length(p.forward), 1, 1e-4);
  }
  ExpectNear(s.points[2].forward, glm::normalize(glm::vec3(1, 0, 1)));
  EXPECT_TRUE(Finite(s.GetLocalPoint(0)));
  ExpectNear(s.GetLocalPoint(1).forward, {1, 0, 0});  // past the end: the last sample
}

TEST_F(SplineTest, RiderStandsOnThePathLookingAlongIt) {
  Manual(10, 0);
  Marker({0, 0, 0});
  Marker({0, 0, 10});
  spline->GetTransform().SetPosition({0, 2, 0});
  spline->GetTransform().SetEulerAngles({0, -90, 0});
  SceneObject* rider = SceneObject::Create("Rider");
  auto* test = rider->AddComponent<TestSpline>();
  test->spline = spline;
  test->distance = 4;
  Engine::EngineLoop::Get().RunFrames(1);  // the spline builds before its first frame
  EXPECT_FALSE(spline->sections.empty());
  ExpectNear(rider->GetTransform().Position(), {-4, 2, 0});
  ExpectNear(rider->GetTransform().Forward(), {-1, 0, 0});
  ExpectNear(rider->GetTransform().Up(), {0, 1, 0});
}
