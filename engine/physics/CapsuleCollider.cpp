/*
 * Keeps a capsule's radius, whole height and axis and builds the matching Bullet capsule at a
 * world scale. ScaledExtents holds the size rules for both BuildShape and the setters, which use
 * it to measure how far a resize moves the capsule's ends.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace Engine {

void CapsuleCollider::ScaledExtents(const glm::vec3& scale, float& halfLength,
                                    float& scaledRadius) const {
  glm::vec3 s = glm::abs(scale);
  // BuildShape refuses other directions, but the setters call this without that check, so the
  // clamp keeps s[axis] inside the vector.
  int axis = std::clamp(direction, 0, 2);
  // The caps stay round, so the larger of the two scales across the axis sets the radius.
  float across = axis == 0   ? std::max(s.y, s.z)
                 : axis == 1 ? std::max(s.x, s.z)
                             : std::max(s.x, s.y);
  scaledRadius = radius * across;
  // The length never falls below the two caps: height 1 with radius 0.75 gives a half length of
  // 0.75, a sphere.
  halfLength = std::max(height * s[axis], 2 * scaledRadius) * 0.5f;
}

void CapsuleCollider::SetRadius(float r) {
  // Written as a negated test so that NaN, which fails every comparison, is refused too.
  if (!(r >= 0) || !std::isfinite(r)) {
    Log::Error("[Physics] Capsule radius must be zero or more; kept");
    return;
  }
  if (r == radius) return;
  glm::vec3 scale = GetTransform().LossyScale();
  float before = 0, after = 0, rr = 0;
  ScaledExtents(scale, before, rr);
  radius = r;
  ScaledExtents(scale, after, rr);
  // The centre stays put, so each end moves by the change in half length. At scale 1 and height 2,
  // going from radius 0.5 to 1.25 adds 0.25, while going to 0.75 adds nothing. Changes are summed,
  // and shrinking subtracts. Without a built shape there is no earlier size to grow from.
  if (State().registered && State().shape) State().grownBy += after - before;
  MarkShapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
  if (!(h >= 0) || !std::isfinite(h)) {
    Log::Error("[Physics] Capsule height must be zero or more; kept");
    return;
  }
  if (h == height) return;
  glm::vec3 scale = GetTransform().LossyScale();
  float before = 0, after = 0, rr = 0;
  // Has to be measured before height is overwritten. Height 2 to 3 at scale 1 and radius 0.5 gives
  // 1 before and 1.5 after.
  ScaledExtents(scale, before, rr);
  height = h;
  ScaledExtents(scale, after, rr);
  if (State().registered && State().shape) State().grownBy += after - before;
  MarkShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
  if (axis < 0 || axis > 2) {
    Log::ErrorF("[Physics] Capsule direction must be 0, 1 or 2, not {}; kept", axis);
    return;
  }
  if (axis == direction) return;
  direction = axis;
  MarkShapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(const glm::vec3& scale,
                                                              std::string& error) const {
  if (direction < 0 || direction > 2) {
    error = "capsule direction must be 0, 1 or 2";
    return nullptr;
  }
  float half = 0, r = 0;
  ScaledExtents(scale, half, r);
  // Also catches a radius flattened to zero by the scale.
  if (!(r > 0) || !std::isfinite(r) || !std::isfinite(half)) {
    error = "capsule radius must be above zero";
    return nullptr;
  }
  // Bullet's capsule height is the straight part between the caps.
  float straight = std::max(0.0f, 2 * half - 2 * r);
  // Height 2 and radius 0.5 leave a straight part of 1. Plain btCapsuleShape, the last case, runs
  // along y.
  if (direction == 0) return std::make_unique<btCapsuleShapeX>(r, straight);
  if (direction == 2) return std::make_unique<btCapsuleShapeZ>(r, straight);
  return std::make_unique<btCapsuleShape>(r, straight);
}

}  // namespace Engine
