/*
 * Keeps a joint component and the physics world in step. Enabling adds the joint and disabling or
 * destroying removes it, while the setters here store a new value and call MarkChanged, leaving
 * the constraint itself to the derived class's BuildConstraint.
 */
#include "engine/physics/Joint.h"

#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace Engine {

using detail::PhysicsWorld;

Joint::Joint() : state_(std::make_unique<detail::JointState>()) {}

Joint::~Joint() {
  // Keeps the world from holding a pointer to a joint that is destroyed while still registered.
  if (state_->registered) PhysicsWorld::Get().RemoveJoint(this);
}

void Joint::MarkChanged() {
  // Set even when unregistered, so a change made while the joint is disabled is still on record
  // when it is added.
  state_->dirty = true;
  if (state_->registered) PhysicsWorld::Get().JointChanged(this);
}

void Joint::SetAnchor(const glm::vec3& a) {
  if (!detail::Finite(a)) {
    Log::Error("[Physics] Joint anchor is not a number; kept");
    return;
  }
  // Setting the same value again leaves the joint unmarked and so causes no rebuild.
  if (a == anchor) return;
  anchor = a;
  MarkChanged();
}

void Joint::SetConnectedAnchor(const glm::vec3& a) {
  if (!detail::Finite(a)) {
    Log::Error("[Physics] Joint connected anchor is not a number; kept");
    return;
  }
  if (a == connectedAnchor) return;
  connectedAnchor = a;
  MarkChanged();
}

void Joint::SetConnectedBody(Rigidbody* body) {
  // Null is a valid body here: it ties the joint to the world, and connectedAnchor is then read in
  // world space.
  if (connectedBody.Get() == body) return;
  connectedBody = body;
  MarkChanged();
}

void Joint::SetEnableCollision(bool e) {
  if (e == enableCollision) return;
  enableCollision = e;
  MarkChanged();
}

void Joint::OnEnable() {
  PhysicsWorld::Get().AddJoint(this);
}
void Joint::OnDisable() {
  PhysicsWorld::Get().RemoveJoint(this);
}
void Joint::OnDestroy() {
  PhysicsWorld::Get().RemoveJoint(this);
}

}  // namespace Engine
