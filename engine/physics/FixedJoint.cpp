/*
 * Builds a Bullet constraint that locks two bodies, or a body and the world, in the relative
 * rotation they have at build time, with their anchors together.
 */
#include "engine/physics/FixedJoint.h"

#include "engine/physics/detail/PhysicsWorld.h"

namespace Engine {

std::unique_ptr<btTypedConstraint> FixedJoint::BuildConstraint(btRigidBody& a, btRigidBody* b,
                                                               const glm::vec3& pivotA,
                                                               const glm::vec3& pivotB) const {
  btTransform inA(btQuaternion::getIdentity(), detail::ToBt(pivotA));
  // The frame in the other body keeps today's relative rotation.
  btRigidBody& other = b ? *b : btTypedConstraint::getFixedBody();
  // Expresses a's joint frame in the other body's space, so both frames start with the same world
  // rotation.
  btTransform inB = other.getWorldTransform().inverse() * a.getWorldTransform() * inA;
  // Only the rotation is kept from above; the given anchor replaces the position, even where the
  // two anchors do not meet yet.
  inB.setOrigin(detail::ToBt(pivotB));
  return std::make_unique<btFixedConstraint>(a, other, inA, inB);
}

}  // namespace Engine
