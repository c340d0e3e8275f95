#pragma once
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

class btCollisionShape;

namespace Engine {

class Rigidbody;
namespace detail {
struct ColliderState;
}

// The base of every collider. A collider belongs to the nearest enabled Rigidbody on its object
// or above it; without one it is static. A trigger collider does not push anything: it reports
// overlaps (enter, stay, exit) to the components on its object and on the other collider's
// object. The collider's physics layer is its scene object's layer.
//
// Two touching surfaces grip with the average of their frictions and bounce with the larger
// bounciness. Solid colliders of one body share that body's friction and bounciness: the first
// collider's values are used.
class Collider : public Component {
 public:
  ~Collider() override;

  bool IsTrigger() const { return isTrigger; }
  void SetTrigger(bool trigger);
  const glm::vec3& Center() const { return center; }
  void SetCenter(const glm::vec3& c);
  float Friction() const { return friction; }
  void SetFriction(float f);
  float Bounciness() const { return bounciness; }
  void SetBounciness(float b);

  // The body that moves this collider, or none for a static collider.
  Rigidbody* AttachedRigidbody() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  ZEL_FIELDS(Component, isTrigger, center, friction, bounciness)

  // For the physics world: the shape at a world scale, or none with an error.
  virtual std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& scale,
                                                       std::string& error) const = 0;
  // True when the shape may only be static or kinematic (triangle meshes).
  virtual bool StaticOnly() const { return false; }
  detail::ColliderState& State() { return *state_; }

 protected:
  Collider();
  // The shape must be rebuilt before the next step or query.
  void MarkShapeChanged();

  bool isTrigger = false;
  glm::vec3 center{0};
  float friction = 0.5f;
  float bounciness = 0.0f;

 private:
  std::unique_ptr<detail::ColliderState> state_;
};

}  // namespace Engine
