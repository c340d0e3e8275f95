#pragma once
#include <vector>

#include <glm/glm.hpp>

namespace Engine {
class Transform;
}

namespace Lumora {

class SplinePoint;

// One stretch of a spline between two markers, sampled into points that carry their distance
// along the whole spline, in the spline's local space.
class Section {
 public:
  struct Point {
    float distance = 0;
    glm::vec3 position{0};
    glm::vec3 forward{0};
    glm::vec3 upward{0};
  };

  std::vector<Point> points;
  float startDistance = 0;
  float endDistance = 0;

  Section() { points.reserve(32); }
  float Length() const { return endDistance - startDistance; }

  // Samples the curve from marker a to marker b in `segments` steps (at least one). The handles
  // leave along each marker's forward direction; their length is `power` times the distance
  // between the markers, or a marker's own power when its autoPower is off. Positions and
  // directions are taken in `space`, the spline's transform.
  static Section Create(const SplinePoint& a, const SplinePoint& b, int segments, float power,
                        float startDistance, const Engine::Transform& space);

  // The point at a distance along the spline, interpolated between the samples around it;
  // before the first or past the last sample the end sample's values. It carries the asked
  // distance. With fewer than two samples: an all-zero point.
  Point GetLocalPoint(float distance) const;

  // Spherical interpolation of two directions (their lengths interpolated linearly); opposite
  // directions turn about any perpendicular axis.
  static glm::vec3 Slerp(const glm::vec3& a, const glm::vec3& b, float t);
};

}  // namespace Lumora
