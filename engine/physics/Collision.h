#pragma once
#include <vector>

#include <glm/glm.hpp>

namespace Engine {

class Collider;
class Rigidbody;
class SceneObject;

// One point of a solid contact, in world space; the normal points from the other collider
// toward the receiver.
struct ContactPoint {
  glm::vec3 point{0};
  glm::vec3 normal{0, 1, 0};
  float separation = 0;  // negative when the colliders overlap
};

// What OnCollisionEnter hands to a component: the other side of the contact. The pointers are
// valid for the duration of the call.
struct Collision {
  Collider* collider = nullptr;    // the other collider
  Rigidbody* rigidbody = nullptr;  // its body, if any
  SceneObject* sceneObject = nullptr;
  glm::vec3 relativeVelocity{0};  // the other's velocity minus the receiver's, at contact
  std::vector<ContactPoint> contacts;
};

// A ray cast's hit.
struct RaycastHit {
  glm::vec3 point{0};
  glm::vec3 normal{0, 1, 0};
  float distance = 0;
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;
};

}  // namespace Engine
