/*
 * Links a collider component to the physics world. Enabling, disabling and destroying are passed
 * on to the world, while setters check and store a value and then report the change through
 * MarkShapeChanged. The ColliderState made in the constructor carries the registration, the dirty
 * flag and the body found for the collider.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace Engine {

using detail::PhysicsWorld;

Collider::Collider() : state_(std::make_unique<detail::ColliderState>()) {}

Collider::~Collider() {
  // The derived part is already gone at this point, so the removal must not need BuildShape.
  if (state_->registered) PhysicsWorld::Get().RemoveCollider(this);
}

// A registered collider is reported to the world at once; any other just keeps the dirty flag.
void Collider::MarkShapeChanged() {
  if (state_->registered)
    PhysicsWorld::Get().ColliderChanged(this);
  else
    state_->dirty = true;
}

void Collider::SetTrigger(bool trigger) {
  if (trigger == isTrigger) return;
  isTrigger = trigger;
  MarkShapeChanged();
}

void Collider::SetCenter(const glm::vec3& c) {
  if (!detail::Finite(c)) {
    Log::Error("[Physics] Collider centre must be a number; kept");
    return;
  }
  if (c == center) return;
  center = c;
  MarkShapeChanged();
}

void Collider::SetFriction(float f) {
  // The negated comparison refuses NaN as well as negative values.
  if (!(f >= 0) || !std::isfinite(f)) {
    Log::Error("[Physics] Friction must be zero or more; kept");
    return;
  }
  friction = f;
  MarkShapeChanged();
}

void Collider::SetBounciness(float b) {
  if (!(b >= 0) || !std::isfinite(b)) {
    Log::Error("[Physics] Bounciness must be zero or more; kept");
    return;
  }
  bounciness = b;
  MarkShapeChanged();
}

Rigidbody* Collider::AttachedRigidbody() const {
  // The stored result counts only while the collider is registered and unchanged; otherwise the
  // body is searched for afresh.
  if (state_->registered && !state_->dirty) return state_->body ? state_->body : state_->owner.body;
  return PhysicsWorld::FindBody(this);
}

void Collider::OnEnable() {
  PhysicsWorld::Get().AddCollider(this);
}
void Collider::OnDisable() {
  PhysicsWorld::Get().RemoveCollider(this);
}
void Collider::OnDestroy() {
  PhysicsWorld::Get().ColliderDestroyed(this);
}

}  // namespace Engine
