/*
 * Checks the culling arithmetic on plain matrices, with no scene or GL context: which boxes a view
 * frustum keeps, and which axis-aligned box encloses a transformed one.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Frustum.h"

using namespace Engine;

TEST(Frustum, KeepsBoxesThatReachIntoTheViewAndDropTheRest) {
  // Looking down -z from the origin (OpenGL's convention), 90 degrees, near 1, far 100.
  const glm::mat4 vp = glm::perspective(glm::radians(90.0f), 1.0f, 1.0f, 100.0f);
  const Frustum f(vp);
  // At 90 degrees the view is as wide to each side as it is deep. At depth 11 its edge is x = -11,
  // so a box ending at -12 is out and one reaching -9 is in.
  struct Case {
    const char* what;
    glm::vec3 lo, hi;
    bool kept;
  } cases[] = {
      {"ahead", {-1, -1, -11}, {1, 1, -9}, true},
      {"behind", {-1, -1, 2}, {1, 1, 4}, false},
      {"left, outside", {-30, -1, -11}, {-12, 1, -9}, false},
      {"straddling the left edge", {-15, -1, -11}, {-9, 1, -9}, true},
      {"past the far plane", {-1, -1, -130}, {1, 1, -110}, false},
      {"around the camera", {-5, -5, -5}, {5, 5, 5}, true},
      {"below, outside", {-1, -40, -11}, {1, -20, -9}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(f.Meets(c.lo, c.hi), c.kept) << c.what;
}

TEST(Frustum, WorldBoxEnclosesTheTurnedScaledAndMovedBox) {
  glm::mat4 m = glm::translate(glm::mat4(1), {10, 0, 0});
  m = glm::rotate(m, glm::radians(45.0f), {0, 1, 0});
  m = glm::scale(m, {2, 1, 1});
  glm::vec3 lo, hi;
  // The scale applies first, then the turn, then the move, so x runs from about 7.88 to 12.12.
  Frustum::WorldBox(m, {-1, -1, -1}, {1, 1, 1}, lo, hi);
  // A 4 x 2 x 2 box turned 45 degrees about y spans (4 + 2) / sqrt(2) along x and z.
  const float half = 3.0f / std::sqrt(2.0f);
  EXPECT_NEAR(lo.x, 10 - half, 1e-4f);
  EXPECT_NEAR(hi.x, 10 + half, 1e-4f);
  EXPECT_NEAR(lo.z, -half, 1e-4f);
  EXPECT_NEAR(hi.y, 1, 1e-4f);
}
