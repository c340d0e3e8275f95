/*
 * Builds the Bullet point-to-point constraint that pins two anchors together and leaves rotation
 * free. The second anchor is in the other body's frame, or in world space when there is no other
 * body.
 */
#include "engine/physics/BallJoint.h"

#include "engine/physics/detail/PhysicsWorld.h"

namespace Engine {

std::unique_ptr<btTypedConstraint> BallJoint::BuildConstraint(btRigidBody& a, btRigidBody* b,
                                                              const glm::vec3& pivotA,
                                                              const glm::vec3& pivotB) const {
  if (b)
    return std::make_unique<btPoint2PointConstraint>(a, *b, detail::ToBt(pivotA),
                                                     detail::ToBt(pivotB));
  auto c = std::make_unique<btPoint2PointConstraint>(a, detail::ToBt(pivotA));
  // The one-body constructor takes the anchor's current world position as its target; without this
  // call the body would hang where it is instead of being drawn to pivotB.
  c->setPivotB(detail::ToBt(pivotB));  // world point
  return c;
}

}  // namespace Engine
