#pragma once
#include <memory>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/physics/ForceMode.h"

namespace Engine {

namespace detail {
struct BodyState;
}

// A rigid body: moves its object under gravity, forces and contacts, with the colliders on its
// object and below it as its shape.
//
// Each fixed step a dynamic body's velocity becomes
//   v' = (v + (force / mass + acceleration + gravity) * dt) / (1 + drag * dt)
// (angular velocity alike with angularDrag), then contacts are solved and the pose integrated and
// written into the transform. Impulses and velocity changes apply at once, so a velocity set
// right after them is the velocity the step starts from.
//
// A kinematic body is not pushed by anything: it follows its transform (also when a parent moves
// it) and pushes dynamic bodies out of the way. Moving a dynamic body's transform from game code
// teleports the body there and keeps its velocity.
//
// Bad values (mass zero or below, NaN or infinite vectors) are refused with a logged error and
// leave the body as it was.
class Rigidbody : public Component {
 public:
  Rigidbody();
  ~Rigidbody() override;

  float Mass() const { return mass; }
  void SetMass(float m);
  float Drag() const { return drag; }
  void SetDrag(float d);
  float AngularDrag() const { return angularDrag; }
  void SetAngularDrag(float d);
  bool UseGravity() const { return useGravity; }
  void SetUseGravity(bool g) { useGravity = g; }
  bool IsKinematic() const { return isKinematic; }
  void SetKinematic(bool k);
  int Constraints() const { return constraints; }
  void SetConstraints(int c);
  bool FreezeRotation() const;
  void SetFreezeRotation(bool freeze);

  glm::vec3 Velocity() const;
  void SetVelocity(const glm::vec3& v);
  glm::vec3 AngularVelocity() const;  // radians per second, world axes
  void SetAngularVelocity(const glm::vec3& w);

  void AddForce(const glm::vec3& f, ForceMode mode = ForceMode::Force);
  void AddTorque(const glm::vec3& t, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(const glm::vec3& f, ForceMode mode = ForceMode::Force);

  // The body's pose: its object's world position and rotation.
  glm::vec3 Position() const;
  glm::quat Rotation() const;
  // Moves the body (and its object) at once.
  void SetPosition(const glm::vec3& p);
  void SetRotation(const glm::quat& q);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  ZEL_FIELDS(Component, mass, drag, angularDrag, useGravity, isKinematic, constraints)

  detail::BodyState& State() { return *state_; }
  const detail::BodyState& State() const { return *state_; }

 private:
  float mass = 1.0f;
  float drag = 0.0f;
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;
  int constraints = RigidbodyConstraints::None;

  std::unique_ptr<detail::BodyState> state_;
};

}  // namespace Engine
