/*
 * Checks how anchors, pivot, position and size turn into a rectangle, and how that rectangle
 * reacts when a parent, the screen or the transform changes. The tests place rectangles in a test
 * scene, read their world corners through RectBounds and compare them with values worked out by
 * hand. The last test adds a scaler and checks that canvas units and screen pixels still agree.
 */
#include <gtest/gtest.h>

#include "engine/ui/CanvasScaler.h"
#include "tests/engine/ui/UiTestScene.h"

using namespace Engine;
using Engine::UiTest::RectBounds;
using Engine::UiTest::Scene;

namespace {

void ExpectVec(glm::vec2 actual, glm::vec2 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3) << what;
}

struct LayoutCase {
  const char* name;
  // size is added to the span between the anchors, so it equals the rectangle's real size just
  // where both anchors coincide; on a stretched axis a negative value insets it.
  glm::vec2 anchorMin, anchorMax, pivot, pos, size;
  glm::vec2 expectMin, expectMax;  // world corners inside a 1080x1920 overlay canvas
};

}  // namespace

TEST(RectLayout, AnchorsPivotsAndOffsetsGiveTheRectangle) {
  // In "stretched with insets" the anchors span the full 1080x1920, so the size is 1080 - 40 =
  // 1040 by 1920 - 100 = 1820. Centred, that leaves 20 units at the left and right and 50 at the
  // top and bottom.
  const LayoutCase cases[] = {
      {"centred",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0, 0},
       {100, 50},
       {490, 935},
       {590, 985}},
      {"bottom-left pivot",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0, 0},
       {10, 20},
       {100, 50},
       {550, 980},
       {650, 1030}},
      {"top-right corner",
       {1, 1},
       {1, 1},
       {1, 1},
       {-10, -10},
       {200, 100},
       {870, 1810},
       {1070, 1910}},
      {"stretched with insets",
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {0, 0},
       {-40, -100},
       {20, 50},
       {1060, 1870}},
      {"stretched width, top strip",
       {0, 1},
       {1, 1},
       {0.5f, 1},
       {0, 0},
       {0, 120},
       {0, 1800},
       {1080, 1920}},
      {"bottom strip, pivot bottom",
       {0, 0},
       {1, 0},
       {0.5f, 0},
       {0, 30},
       {-20, 80},
       {10, 30},
       {1070, 110}},
  };
  for (const auto& c : cases) {
    Scene s;
    RectTransform* rt =
        Scene::Rect(s.root, c.name, c.anchorMin, c.anchorMax, c.pivot, c.pos, c.size);
    auto [lo, hi] = RectBounds(rt);
    ExpectVec(lo, c.expectMin, c.name);
    ExpectVec(hi, c.expectMax, c.name);
  }
}

TEST(RectLayout, NestedParentsWithDifferentPivots) {
  Scene s;
  // A 400x300 panel whose pivot is its top-left, placed 100 right and 200 down from the canvas's
  // top-left corner; a child stretched over its right half with 10 units of inset.
  RectTransform* panel =
      Scene::Rect(s.root, "Panel", {0, 1}, {0, 1}, {0, 1}, {100, -200}, {400, 300});
  RectTransform* half =
      Scene::Rect(panel->GetSceneObject(), "Half", {0.5f, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  half->SetOffsetMin({10, 10});
  half->SetOffsetMax({-10, -10});
  // The panel spans 100..500 by 1420..1720, since its top is at 1920 - 200. Its right half starts
  // at x = 300, and the inset of 10 gives 310..490 by 1430..1710.
  auto [lo, hi] = RectBounds(half);
  ExpectVec(lo, {310, 1430}, "half min");
  ExpectVec(hi, {490, 1710}, "half max");
  ExpectVec(half->Rect().size, {180, 280}, "half size");

  // Resizing the parent moves and stretches the child with its anchors.
  panel->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 600);
  std::tie(lo, hi) = RectBounds(half);
  ExpectVec(lo, {410, 1430}, "after resize min");
  ExpectVec(hi, {690, 1710}, "after resize max");
  ExpectVec(half->OffsetMin(), {10, 10}, "offsets stay");
  ExpectVec(half->OffsetMax(), {-10, -10}, "offsets stay");
}

TEST(RectLayout, OffsetsSizeAndAnchoredPositionStayConsistent) {
  Scene s;
  RectTransform* rt =
      Scene::Rect(s.root, "R", {0.2f, 0.1f}, {0.8f, 0.3f}, {0.25f, 0.75f}, {30, -40}, {-60, 20});
  // offsetMin = anchoredPosition - sizeDelta * pivot; offsetMax = + sizeDelta * (1 - pivot).
  ExpectVec(rt->OffsetMin(), {30 + 15, -40 - 15}, "offsetMin");
  ExpectVec(rt->OffsetMax(), {30 - 45, -40 + 5}, "offsetMax");

  // Writing one offset keeps the other corner in place.
  auto before = RectBounds(rt);
  rt->SetOffsetMin({0, 0});
  auto after = RectBounds(rt);
  ExpectVec(after.second, before.second, "max corner kept");
  ExpectVec(after.first, {0.2f * 1080, 0.1f * 1920}, "min corner on the anchors");

  rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 500);
  EXPECT_NEAR(rt->Rect().size.y, 500, 1e-3);
  // The anchors already span 0.2 * 1920 = 384 units of height, so sizeDelta has to supply the
  // remaining 116.
  EXPECT_NEAR(rt->SizeDelta().y, 500 - 0.2f * 1920, 1e-3);

  rt->SetAnchoredPosition3D({5, 6, 7});
  EXPECT_EQ(rt->AnchoredPosition3D(), glm::vec3(5, 6, 7));
  EXPECT_EQ(rt->GetTransform().LocalPosition().z, 7);
}

TEST(RectLayout, MovingTheTransformMovesTheAnchoredPosition) {
  Scene s;
  RectTransform* rt = Scene::Rect(s.root, "R", {0, 0}, {0, 0}, {0, 0}, {100, 100}, {50, 50});
  glm::vec3 world = rt->GetTransform().Position();
  rt->GetTransform().SetPosition(world + glm::vec3(25, -5, 0));
  ExpectVec(rt->AnchoredPosition(), {125, 95}, "moved from outside");
  // The parent resizing (screen change) keeps that anchored position.
  Screen::Set(540, 960);
  // No frame runs in this test, so the canvas is told about the new screen size by hand.
  s.canvas->UpdateScreenRect();
  ExpectVec(rt->AnchoredPosition(), {125, 95}, "kept across a resize");
  ExpectVec(RectBounds(rt).first, {125, 95}, "bottom-left anchored");
}

TEST(RectLayout, ScalerMatchesWidthOrHeightAndTheCanvasFillsTheScreen) {
  struct Case {
    int w, h;
    float match, expect;
  } cases[] = {{540, 960, 0, 0.5f},
               {1080, 1920, 0.5f, 1.0f},
               {540, 1920, 0, 0.5f},
               {540, 1920, 1, 1.0f},
               {540, 1920, 0.5f, 0.70710678f}};
  // The width ratio is 540 / 1080 = 0.5 and the height ratio 1920 / 1920 = 1. A match of 0 takes
  // the first and 1 the second; halfway gives sqrt(0.5 * 1) = 0.7071, the geometric mean and not
  // the average 0.75.
  for (const auto& c : cases) {
    Scene s(c.w, c.h);
    auto* scaler = s.root->AddComponent<CanvasScaler>();
    scaler->matchWidthOrHeight = c.match;
    s.canvas->UpdateScreenRect();
    EXPECT_NEAR(s.canvas->ScaleFactor(), c.expect, 1e-4) << c.w << "x" << c.h << " " << c.match;
    RectTransform* canvasRect = s.canvas->GetRectTransform();
    // Dividing pixels by the scale gives the canvas size: 540x1920 at 0.5 is 1080x3840 units.
    ExpectVec(canvasRect->Rect().size, glm::vec2(c.w, c.h) / c.expect, "canvas in UI units");
    // A full-stretch child covers exactly the screen's pixels.
    RectTransform* full = Scene::Rect(s.root, "Full", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto [lo, hi] = RectBounds(full);
    ExpectVec(lo, {0, 0}, "full min");
    ExpectVec(hi, {float(c.w), float(c.h)}, "full max");
  }
}
