/*
 * Turns the curve between two markers into samples with a running distance, and later answers a
 * distance by blending the two samples around it. Create adds up straight steps, so the length is
 * that of the sampled line, at most the true curve's and closer to it with more segments.
 * GetLocalPoint's search needs distances that do not fall along the list, which adding step
 * lengths ensures.
 */
#include "frame/ui/paths/Section.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/SceneObject.h"
#include "frame/ui/paths/Bezier.h"
#include "frame/ui/paths/SplinePoint.h"

namespace Lumora {

glm::vec3 Section::Slerp(const glm::vec3& a, const glm::vec3& b, float t) {
  const float la = glm::length(a);
  const float lb = glm::length(b);
  // A vector of almost no length has no direction to turn, and dividing by its length would blow
  // up.
  if (la < 1e-9f || lb < 1e-9f) return glm::mix(a, b, t);
  const glm::vec3 da = a / la;
  const glm::vec3 db = b / lb;
  // Rounding can push the dot of two unit vectors just past 1, where acos gives NaN.
  const float theta = std::acos(std::clamp(glm::dot(da, db), -1.0f, 1.0f));
  if (theta < 1e-5f) return glm::mix(a, b, t);
  glm::vec3 axis = glm::cross(da, db);
  // The helper is the x axis unless da lies close to it, since a parallel helper would give a zero
  // cross product again.
  if (glm::length(axis) < 1e-6f) {
    // Opposite directions: any axis at right angles turns one into the other.
    axis = glm::cross(da, std::fabs(da.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0));
  }
  axis = glm::normalize(axis);
  // Lengths 2 and 4 at t 0.5 give half the angle and length 3.
  return (glm::angleAxis(theta * t, axis) * da) * glm::mix(la, lb, t);
}

Section Section::Create(const SplinePoint& a, const SplinePoint& b, int segments, float power,
                        float startDistance, const Engine::Transform& space) {
  const Engine::Transform& ta = a.GetTransform();
  const Engine::Transform& tb = b.GetTransform();
  // Working in the spline's own space keeps the samples valid when the whole spline moves.
  const glm::vec3 p0 = space.InverseTransformPoint(ta.Position());
  const glm::vec3 p3 = space.InverseTransformPoint(tb.Position());
  const glm::vec3 f0 = space.InverseTransformDirection(ta.Forward());
  const glm::vec3 f3 = space.InverseTransformDirection(tb.Forward());
  const glm::vec3 u0 = space.InverseTransformDirection(ta.Up());
  const glm::vec3 u3 = space.InverseTransformDirection(tb.Up());

  // Markers 10 apart with power 0.3 get handles of length 3.
  const float handle = glm::distance(p0, p3) * power;
  const float startLength = a.autoPower ? handle : a.power;
  const float endLength = b.autoPower ? handle : b.power;
  const glm::vec3 p1 = p0 + f0 * startLength;
  // The end marker's forward points onwards along the path, so its handle reaches backwards.
  const glm::vec3 p2 = p3 - f3 * endLength;

  // No steps at all would leave nothing to sample between the markers.
  const int n = std::max(segments, 1);
  Section s;
  s.startDistance = startDistance;
  s.points.reserve(static_cast<size_t>(n) + 1);
  float distance = startDistance;
  glm::vec3 previous = p0;
  for (int i = 0; i <= n; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(n);
    Point pt;
    pt.position = Bezier::GetPoint(t, p0, p1, p2, p3);
    const glm::vec3 step = pt.position - previous;
    distance += glm::length(step);
    pt.distance = distance;
    // The ends take the markers' own directions, so two sections meeting at a marker agree there;
    // inner samples point along the step that led to them.
    if (i == 0)
      pt.forward = f0;
    else if (i == n)
      pt.forward = f3;
    else if (glm::dot(step, step) > 1e-12f)
      pt.forward = glm::normalize(step);
    else  // markers on the same spot: no step to point along
      pt.forward = Slerp(f0, f3, t);
    pt.upward = Slerp(u0, u3, t);
    s.points.push_back(pt);
    previous = pt.position;
  }
  s.endDistance = distance;
  return s;
}

Section::Point Section::GetLocalPoint(float distance) const {
  if (points.size() < 2) return Point{};
  const size_t last = points.size() - 1;
  size_t k;
  if (distance <= points.front().distance) {
    k = 0;
  } else if (distance >= points[last].distance) {
    k = last - 1;
  } else {
    size_t lo = 0, hi = last;  // points[lo].distance <= distance < points[hi].distance
    // For samples at 0, 3, 7 and 10 and a distance of 5, lo moves to 1 and hi to 2, which gives k
    // 1 and u (5 - 3) / 4 = 0.5.
    while (hi - lo > 1) {
      const size_t mid = (lo + hi) / 2;
      if (points[mid].distance <= distance)
        lo = mid;
      else
        hi = mid;
    }
    k = lo;
  }
  const Point& from = points[k];
  const Point& to = points[k + 1];
  const float span = to.distance - from.distance;
  // A sample pair on one spot has no inside: take whichever side the distance is on.
  float u = span > 0 ? (distance - from.distance) / span : (distance >= to.distance ? 1.0f : 0.0f);
  u = std::clamp(u, 0.0f, 1.0f);
  Point p;
  p.distance = distance;
  p.position = glm::mix(from.position, to.position, u);
  p.forward = Slerp(from.forward, to.forward, u);
  p.upward = Slerp(from.upward, to.upward, u);
  return p;
}

}  // namespace Lumora
