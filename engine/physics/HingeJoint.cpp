/*
 * Stores a hinge's axis and limits and builds the Bullet hinge from them. The axis is kept in this
 * object's space and goes through world space into each body's frame at build time, so the current
 * poses decide how the bodies are aligned.
 */
#include "engine/physics/HingeJoint.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace Engine {

void HingeJoint::SetAxis(const glm::vec3& a) {
  // A vector this short has no usable direction to normalise. Longer ones are stored as given, at
  // any length.
  if (!detail::Finite(a) || glm::length(a) < 1e-6f) {
    Log::Error("[Physics] Hinge axis must be a direction; kept");
    return;
  }
  if (a == axis) return;
  axis = a;
  MarkChanged();
}

// Angles are stored in degrees and converted only when the constraint is built.
void HingeJoint::SetLimits(bool use, float minDegrees, float maxDegrees) {
  useLimits = use;
  minAngle = minDegrees;
  maxAngle = maxDegrees;
  MarkChanged();
}

std::unique_ptr<btTypedConstraint> HingeJoint::BuildConstraint(btRigidBody& a, btRigidBody* b,
                                                               const glm::vec3& pivotA,
                                                               const glm::vec3& pivotB) const {
  // Falls back to x rather than dividing by a zero length.
  glm::vec3 local = glm::length(axis) > 1e-6f ? glm::normalize(axis) : glm::vec3(1, 0, 0);
  btVector3 world = detail::ToBt(GetTransform().TransformDirection(local));
  // The transpose of a rotation is its inverse, so this takes the world axis into a's frame. For a
  // body turned 90 degrees about z, world (1, 0, 0) becomes (0, -1, 0).
  btVector3 axisA = a.getWorldTransform().getBasis().transpose() * world;
  std::unique_ptr<btHingeConstraint> h;
  if (b) {
    btVector3 axisB = b->getWorldTransform().getBasis().transpose() * world;
    h = std::make_unique<btHingeConstraint>(a, *b, detail::ToBt(pivotA), detail::ToBt(pivotB),
                                            axisA, axisB);
  } else {
    h = std::make_unique<btHingeConstraint>(a, detail::ToBt(pivotA), axisA);
  }
  // Bullet wants radians: the default -90 to 90 becomes about -1.57 to 1.57.
  if (useLimits) h->setLimit(glm::radians(minAngle), glm::radians(maxAngle));
  return h;
}

}  // namespace Engine
