#pragma once
#include "engine/physics/Joint.h"

namespace Engine {

// Holds the two bodies together at the anchors: no relative motion.
class FixedJoint : public Joint {
 public:
  std::unique_ptr<btTypedConstraint> BuildConstraint(btRigidBody& a, btRigidBody* b,
                                                     const glm::vec3& pivotA,
                                                     const glm::vec3& pivotB) const override;
};

}  // namespace Engine
