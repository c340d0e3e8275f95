/*
 * Holds a body's settings and passes changes on to the physics world and to a Bullet body owned by
 * its BodyState. The fields hold mass, drag and constraints, the Bullet body holds the velocities,
 * and the transform holds the pose. Forces and accelerations are summed in the state, while
 * impulses and velocity changes go straight through the velocity setters, which blank frozen axes.
 * Enabling adds the body to the world; disabling or destroying takes it out.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace Engine {

using detail::Finite;
using detail::PhysicsWorld;
using detail::ToBt;
using detail::ToGlm;

namespace {
glm::vec3 LinearFactor(int k) {
  using RC = RigidbodyConstraints;
  return {k & RC::FreezePositionX ? 0.f : 1.f, k & RC::FreezePositionY ? 0.f : 1.f,
          k & RC::FreezePositionZ ? 0.f : 1.f};
}
glm::vec3 AngularFactor(int k) {
  using RC = RigidbodyConstraints;
  return {k & RC::FreezeRotationX ? 0.f : 1.f, k & RC::FreezeRotationY ? 0.f : 1.f,
          k & RC::FreezeRotationZ ? 0.f : 1.f};
}
bool CheckVector(const glm::vec3& v, const char* what, const SceneObject* o) {
  if (Finite(v)) return true;
  Log::ErrorF("[Physics] {} on \"{}\" is not a number; ignored", what, o ? o->Name() : "");
  return false;
}
}  // namespace

Rigidbody::Rigidbody() : state_(std::make_unique<detail::BodyState>()) {
  // The Bullet body exists from construction, so velocities can be set before the body is enabled.
  // It takes the empty shape as a raw pointer, so BodyState must keep that shape alive as long as
  // the body uses it.
  state_->empty = std::make_unique<btEmptyShape>();
  btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, state_->empty.get(),
                                                btVector3(0.1f, 0.1f, 0.1f));
  state_->body = std::make_unique<btRigidBody>(info);
}

Rigidbody::~Rigidbody() {
  // Last chance to unregister: the world was given a raw pointer to this object.
  if (state_->registered) PhysicsWorld::Get().RemoveBody(this);
}

void Rigidbody::SetMass(float m) {
  // Written as !(m > 0) because comparisons with NaN are false, so NaN is refused too.
  if (!(m > 0) || !std::isfinite(m)) {
    Log::ErrorF("[Physics] Mass of \"{}\" must be above zero, not {}; kept {}",
                GetSceneObject()->Name(), m, mass);
    return;
  }
  if (m == mass) return;
  mass = m;
  PhysicsWorld::Get().BodyChanged(this);
}

void Rigidbody::SetDrag(float d) {
  if (!(d >= 0) || !std::isfinite(d)) {
    Log::ErrorF("[Physics] Drag must be zero or more, not {}; kept", d);
    return;
  }
  drag = d;
}

void Rigidbody::SetAngularDrag(float d) {
  if (!(d >= 0) || !std::isfinite(d)) {
    Log::ErrorF("[Physics] Angular drag must be zero or more, not {}; kept", d);
    return;
  }
  angularDrag = d;
}

void Rigidbody::SetKinematic(bool k) {
  if (k == isKinematic) return;
  isKinematic = k;
  PhysicsWorld::Get().BodyChanged(this);
}

void Rigidbody::SetConstraints(int c) {
  if (c == constraints) return;
  // Bits outside FreezeAll are dropped.
  constraints = c & RigidbodyConstraints::FreezeAll;
  PhysicsWorld::Get().BodyChanged(this);
}

bool Rigidbody::FreezeRotation() const {
  return (constraints & RigidbodyConstraints::FreezeRotation) ==
         RigidbodyConstraints::FreezeRotation;
}

void Rigidbody::SetFreezeRotation(bool freeze) {
  SetConstraints(freeze ? constraints | RigidbodyConstraints::FreezeRotation
                        : constraints & ~RigidbodyConstraints::FreezeRotation);
}

glm::vec3 Rigidbody::Velocity() const {
  return ToGlm(state_->body->getLinearVelocity());
}

void Rigidbody::SetVelocity(const glm::vec3& v) {
  if (!CheckVector(v, "Velocity", GetSceneObject())) return;
  // Frozen axes are multiplied by 0: with FreezePositionY set, (3, 2, 1) becomes (3, 0, 1).
  state_->body->setLinearVelocity(ToBt(v * LinearFactor(constraints)));
}

glm::vec3 Rigidbody::AngularVelocity() const {
  return ToGlm(state_->body->getAngularVelocity());
}

void Rigidbody::SetAngularVelocity(const glm::vec3& w) {
  if (!CheckVector(w, "Angular velocity", GetSceneObject())) return;
  state_->body->setAngularVelocity(ToBt(w * AngularFactor(constraints)));
}

void Rigidbody::AddForce(const glm::vec3& f, ForceMode mode) {
  if (!CheckVector(f, "Force", GetSceneObject()) || isKinematic) return;
  auto& st = *state_;
  switch (mode) {
    case ForceMode::Force:
      st.force += f;
      break;
    case ForceMode::Acceleration:
      st.acceleration += f;
      break;
    case ForceMode::Impulse:
      // An impulse of 4 on mass 2 adds 2 to the velocity. Going through SetVelocity keeps frozen
      // axes at zero.
      SetVelocity(Velocity() + f / mass);
      break;
    case ForceMode::VelocityChange:
      SetVelocity(Velocity() + f);
      break;
  }
}

void Rigidbody::AddTorque(const glm::vec3& t, ForceMode mode) {
  if (!CheckVector(t, "Torque", GetSceneObject()) || isKinematic) return;
  auto& st = *state_;
  switch (mode) {
    case ForceMode::Force:
      st.torque += t;
      break;
    case ForceMode::Acceleration:
      st.angularAcceleration += t;
      break;
    case ForceMode::Impulse:
      // The world-space inverse inertia tensor takes the place of 1 / mass, so the same impulse
      // can turn the body by different amounts about different axes.
      SetAngularVelocity(AngularVelocity() + ToGlm(st.body->getInvInertiaTensorWorld() * ToBt(t)));
      break;
    case ForceMode::VelocityChange:
      SetAngularVelocity(AngularVelocity() + t);
      break;
  }
}

void Rigidbody::AddRelativeForce(const glm::vec3& f, ForceMode mode) {
  // The rotation is applied once, at the call, so a summed force does not turn with the body
  // afterwards. A bad vector stays bad through the rotation and is refused in AddForce.
  AddForce(GetTransform().Rotation() * f, mode);
}

glm::vec3 Rigidbody::Position() const {
  return GetTransform().Position();
}
glm::quat Rigidbody::Rotation() const {
  return GetTransform().Rotation();
}

void Rigidbody::SetPosition(const glm::vec3& p) {
  if (!CheckVector(p, "Position", GetSceneObject())) return;
  GetTransform().SetPosition(p);
}

void Rigidbody::SetRotation(const glm::quat& q) {
  if (!std::isfinite(q.w) || !Finite(glm::vec3(q.x, q.y, q.z))) {
    Log::Error("[Physics] Rotation is not a number; ignored");
    return;
  }
  GetTransform().SetRotation(q);
}

void Rigidbody::OnEnable() {
  // Fields can be filled without the setters, so their rules are applied again before the world
  // sees the body. Bad drags fall back silently to the field defaults.
  if (!(mass > 0) || !std::isfinite(mass)) {
    Log::ErrorF("[Physics] Mass of \"{}\" must be above zero, not {}; 1 is used",
                GetSceneObject()->Name(), mass);
    mass = 1;
  }
  if (!(drag >= 0) || !std::isfinite(drag)) drag = 0;
  if (!(angularDrag >= 0) || !std::isfinite(angularDrag)) angularDrag = 0.05f;
  PhysicsWorld::Get().AddBody(this);
}

void Rigidbody::OnDisable() {
  PhysicsWorld::Get().RemoveBody(this);
}
void Rigidbody::OnDestroy() {
  PhysicsWorld::Get().RemoveBody(this);
}

}  // namespace Engine
