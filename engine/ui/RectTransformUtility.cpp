/*
 * Casts a line through a screen point onto a rectangle's plane, brings the hit into the
 * rectangle's local space and tests it against the bounds there. Each step calls the one before it
 * and passes its failure on, so a missed plane ends up as "not inside".
 */
#include "engine/ui/RectTransformUtility.h"

#include <cmath>

#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect,
                                                              const glm::vec2& screenPoint,
                                                              const Component* camera,
                                                              glm::vec3& worldPoint) {
  Canvas* canvas = rect.GetComponentInParent<Canvas>();
  // Without a camera the point counts as screen space even when no canvas is found; under a
  // screen-space canvas a given camera is ignored.
  bool screenSpace = !camera || (canvas && canvas->IsScreenSpace());
  glm::vec3 origin, dir;
  if (screenSpace) {
    origin = glm::vec3(screenPoint, -100000.0f);
    dir = glm::vec3(0, 0, 1);
  } else {
    Ray r = Screen::PointToRay(screenPoint);
    origin = r.origin;
    dir = r.direction;
  }
  // A parent's resize may not have reached the transform's position yet, and the plane is built
  // from it below.
  rect.SyncLayout();
  const Transform& t = rect.GetTransform();
  glm::vec3 n = t.Rotation() * glm::vec3(0, 0, 1);
  float denom = glm::dot(n, dir);
  // A line parallel to the plane has no single crossing, and the division below would run off
  // towards infinity.
  if (std::fabs(denom) < 1e-9f) return false;
  // In screen space with an unturned rectangle at z 0, denom is 1 and s is 100000, so the hit is
  // the screen point itself at z 0.
  float s = glm::dot(t.Position() - origin, n) / denom;
  worldPoint = origin + dir * s;
  return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                              const glm::vec2& screenPoint,
                                                              const Component* camera,
                                                              glm::vec2& localPoint) {
  glm::vec3 world;
  if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) return false;
  localPoint = glm::vec2(rect.GetTransform().InverseTransformPoint(world));
  return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect,
                                                        const glm::vec2& screenPoint,
                                                        const Component* camera) {
  glm::vec2 local;
  return ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local) &&
         rect.Rect().Contains(local);
}

}  // namespace Engine
