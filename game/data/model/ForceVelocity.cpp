#include "game/data/model/ForceVelocity.h"

namespace Zel {

glm::vec3 ForceVelocity::ApplyVelocity(glm::vec3 velocity, glm::vec3 right, glm::vec3 up,
                                       glm::vec3 forward, glm::vec3 factors) const {
  velocity += right * addVelocity.x * factors.x;
  velocity += up * addVelocity.y * factors.y;
  velocity += forward * addVelocity.z * factors.z;
  // Only exactly -1 means keep: designers write e.g. -1.0001 to really set a downward speed.
  for (int axis = 0; axis < 3; ++axis)
    if (setTo[axis] != -1.0f) velocity[axis] = setTo[axis];
  return velocity;
}

}  // namespace Zel
