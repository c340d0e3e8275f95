#pragma once
#include <array>

#include <glm/glm.hpp>

namespace Engine {

// The six planes of a camera's view volume, for dropping objects whose boxes lie wholly outside
// it before any GL work is spent on them.
class Frustum {
 public:
  // From a view-projection matrix with OpenGL's clip space (-w..w on every axis).
  explicit Frustum(const glm::mat4& viewProjection);

  // True unless the world-space box [lo, hi] is wholly outside one of the planes (a box near a
  // corner may be kept though outside: it is only drawn for nothing).
  bool Meets(const glm::vec3& lo, const glm::vec3& hi) const;

  // The world-space box around a local box placed by a model matrix.
  static void WorldBox(const glm::mat4& model, const glm::vec3& localLo, const glm::vec3& localHi,
                       glm::vec3& lo, glm::vec3& hi);

 private:
  std::array<glm::vec4, 6> planes_;  // inside where dot(plane.xyz, p) + plane.w >= 0
};

}  // namespace Engine
