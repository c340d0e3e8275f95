#pragma once
#include "engine/physics/Joint.h"

namespace Engine {

// The anchors meet; the bodies turn freely around them.
class BallJoint : public Joint {
 public:
  std::unique_ptr<btTypedConstraint> BuildConstraint(btRigidBody& a, btRigidBody* b,
                                                     const glm::vec3& pivotA,
                                                     const glm::vec3& pivotB) const override;
};

}  // namespace Engine
