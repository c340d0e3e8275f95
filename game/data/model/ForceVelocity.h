#pragma once
#include <glm/glm.hpp>

#include "engine/reflect/FieldVisitor.h"

namespace Zel {

// A push given to a rigid body: a force, a velocity added along a reference frame's axes, then
// per-axis "set to" values where exactly -1 keeps the current component.
struct ForceVelocity {
  glm::vec3 force{0, 0, 0};
  glm::vec3 addVelocity{0, 0, 0};
  glm::vec3 setTo{-1, -1, -1};

  // The velocity part: adds right, up and forward scaled by addVelocity and the factors, then
  // applies setTo per world axis. The caller adds `force` in its own force mode first.
  glm::vec3 ApplyVelocity(glm::vec3 velocity, glm::vec3 right, glm::vec3 up, glm::vec3 forward,
                          glm::vec3 factors = {1, 1, 1}) const;

  ZEL_RECORD(ForceVelocity, force, addVelocity, setTo)
};

}  // namespace Zel
