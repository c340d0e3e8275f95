/*
 * Holds a ray and finds the point a given distance along it.
 */
#pragma once
#include <glm/glm.hpp>

namespace Engine {

struct Ray {
  glm::vec3 origin{0};
  glm::vec3 direction{0, 0, 1};  // unit length
  glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace Engine
