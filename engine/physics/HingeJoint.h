#pragma once
#include "engine/physics/Joint.h"

namespace Engine {

// The anchors meet; the bodies turn around axis (this object's local space), optionally
// between limits in degrees.
class HingeJoint : public Joint {
 public:
  const glm::vec3& Axis() const { return axis; }
  void SetAxis(const glm::vec3& a);
  void SetLimits(bool use, float minDegrees, float maxDegrees);

  ZEL_FIELDS(Joint, axis, useLimits, minAngle, maxAngle)
  std::unique_ptr<btTypedConstraint> BuildConstraint(btRigidBody& a, btRigidBody* b,
                                                     const glm::vec3& pivotA,
                                                     const glm::vec3& pivotB) const override;

 private:
  glm::vec3 axis{1, 0, 0};
  bool useLimits = false;
  float minAngle = -90;
  float maxAngle = 90;
};

}  // namespace Engine
