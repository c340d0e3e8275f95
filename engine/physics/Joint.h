#pragma once
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/physics/Rigidbody.h"

class btTypedConstraint;
class btRigidBody;

namespace Engine {

class Rigidbody;
namespace detail {
struct JointState;
}

// The base of the joints: ties the Rigidbody on this object to connectedBody (or to a fixed
// point in the world when there is none). anchor is in this object's local space; connectedAnchor
// in the connected body's local space (world space without one). With autoConfigureConnectedAnchor
// the connected anchor is computed when the joint is built so that both meet where they are.
// Changing an anchor rebuilds the joint at the next step.
class Joint : public Component {
 public:
  ~Joint() override;

  const glm::vec3& Anchor() const { return anchor; }
  void SetAnchor(const glm::vec3& a);
  const glm::vec3& ConnectedAnchor() const { return connectedAnchor; }
  void SetConnectedAnchor(const glm::vec3& a);
  bool AutoConfigureConnectedAnchor() const { return autoConfigureConnectedAnchor; }
  void SetAutoConfigureConnectedAnchor(bool a) { autoConfigureConnectedAnchor = a; }
  Rigidbody* ConnectedBody() const { return connectedBody.Get(); }
  void SetConnectedBody(Rigidbody* body);
  bool EnableCollision() const { return enableCollision; }
  void SetEnableCollision(bool e);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  ZEL_FIELDS(Component, connectedBody, anchor, connectedAnchor, autoConfigureConnectedAnchor,
             enableCollision)

  // For the physics world: builds the constraint between the two bodies, with the pivots in
  // each body's frame (b is none for a world anchor).
  virtual std::unique_ptr<btTypedConstraint> BuildConstraint(btRigidBody& a, btRigidBody* b,
                                                             const glm::vec3& pivotA,
                                                             const glm::vec3& pivotB) const = 0;
  detail::JointState& State() { return *state_; }
  void MarkChanged();

 protected:
  Joint();

  Ref<Rigidbody> connectedBody;
  glm::vec3 anchor{0};
  glm::vec3 connectedAnchor{0};
  bool autoConfigureConnectedAnchor = true;
  bool enableCollision = false;

 private:
  std::unique_ptr<detail::JointState> state_;
};

}  // namespace Engine
