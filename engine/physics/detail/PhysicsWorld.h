#pragma once
// Inside the physics module only: the Bullet world and the state the components keep in it.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/EngineLoop.h"
#include "engine/core/Object.h"
#include "engine/physics/detail/StaticRayIndex.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ForceMode.h"

namespace Engine {
class Collider;
class Rigidbody;
class Joint;
class SceneObject;
class Transform;
}  // namespace Engine

namespace Engine::detail {

inline btVector3 ToBt(const glm::vec3& v) {
  return btVector3(v.x, v.y, v.z);
}
inline glm::vec3 ToGlm(const btVector3& v) {
  return glm::vec3(v.x(), v.y(), v.z());
}
inline btQuaternion ToBt(const glm::quat& q) {
  return btQuaternion(q.x, q.y, q.z, q.w);
}
inline glm::quat ToGlm(const btQuaternion& q) {
  return glm::quat(q.w(), q.x(), q.y(), q.z());
}
bool Finite(const glm::vec3& v);

// What every Bullet collision object's user pointer points at.
struct Owner {
  Collider* collider = nullptr;  // none for a body made of several colliders
  Rigidbody* body = nullptr;     // the body that moves the object, if any
};

struct ColliderState {
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> object;  // own object: static solids and triggers
  Owner owner;
  Rigidbody* body = nullptr;       // the body this solid collider is part of
  Rigidbody* foundBody = nullptr;  // the body above it when last built (even if left out)
  bool registered = false;
  bool dirty = true;
  bool inWorld = false;
  glm::vec3 builtScale{1};
  uint64_t syncedVersion = ~0ull;
  int layer = -1;
  glm::vec3 localPosition{0};  // frame inside the body (solid parts of a body)
  glm::quat localRotation{1, 0, 0, 0};
  float grownBy = 0;  // the shape got this much longer downward (world units) since last built
  uint64_t sequence = 0;
  // The tree and the bodies' registrations foundBody was found under: while both stand, it holds.
  uint64_t foundHierarchy = 0;
  uint64_t foundRegistrations = ~0ull;
};

struct BodyState {
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btCollisionShape> empty;
  std::vector<Collider*> parts;
  btTransform offset = btTransform::getIdentity();  // body frame inside the object's frame
  Owner owner;
  bool registered = false;
  bool inWorld = false;
  bool dirty = true;
  uint64_t writtenVersion = ~0ull;
  int layer = -1;
  glm::vec3 force{0};
  glm::vec3 acceleration{0};
  glm::vec3 torque{0};
  glm::vec3 angularAcceleration{0};
  glm::vec3 velocityBeforeSolve{0};  // for the relative velocity of new contacts
  uint64_t sequence = 0;
};

struct JointState {
  std::unique_ptr<btTypedConstraint> constraint;
  bool registered = false;
  bool dirty = true;
  bool configured = false;  // the connected anchor was worked out once
  Ref<Rigidbody> a;
  Ref<Rigidbody> b;
};

// One overlap or contact between two colliders, keyed by their instance ids (smaller first).
struct Pair {
  uint64_t idA = 0;
  uint64_t idB = 0;
  Ref<Collider> a;
  Ref<Collider> b;
  bool trigger = false;
  bool announced = false;  // its enter was delivered, so an exit is owed
  float separation = 0;
  glm::vec3 approach{0};  // b's velocity minus a's when the two first came near
  bool operator<(const Pair& o) const { return idA < o.idA || (idA == o.idA && idB < o.idB); }
  bool Same(const Pair& o) const { return idA == o.idA && idB == o.idB; }
};

struct PairKey {
  uint64_t a, b;
  bool operator==(const PairKey&) const = default;
};
struct PairKeyHash {
  size_t operator()(const PairKey& k) const {
    return std::hash<uint64_t>()(k.a * 0x9E3779B97F4A7C15ull ^ k.b);
  }
};

// A pair met in the contact manifolds of the last step, with its contact points.
struct SeenPair {
  Pair pair;
  std::vector<ContactPoint> points;  // normals toward a
};

class PhysicsWorld final : public Subsystem {
 public:
  static PhysicsWorld& Get();
  ~PhysicsWorld() override;
  // A new Bullet world, as at start, once nothing is left in the old one; false (and nothing
  // done) while colliders, bodies or joints remain.
  bool Restart();

  btDiscreteDynamicsWorld& Bullet() { return *world_; }
  glm::vec3 gravity{0, -9.81f, 0};
  bool installed = false;

  void AddCollider(Collider* c);
  void RemoveCollider(Collider* c);
  void ColliderDestroyed(Collider* c);
  void ColliderChanged(Collider* c);
  void AddBody(Rigidbody* b);
  void RemoveBody(Rigidbody* b);
  void BodyChanged(Rigidbody* b);
  void AddJoint(Joint* j);
  void RemoveJoint(Joint* j);
  void JointChanged(Joint* j);

  // Brings Bullet up to date with the scene: shapes, attachments, poses of moved objects.
  void Sync();
  // Sync for a query: when something changed or a new step or frame began since the last one.
  void SyncForQuery();

  void OnPhysicsStep(float dt) override;
  void OnAfterPhysicsStep() override;

  bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
               uint32_t mask, bool triggers, RaycastHit* hit);
  std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                     float maxDistance, uint32_t mask, bool triggers);

  uint64_t StateHash() const;
  // The objects whose boxes may meet the segment, in the world's order.
  const std::vector<btCollisionObject*>& NearRay(const btVector3& from, const btVector3& to);
  size_t BodyCount() const { return bodies_.size(); }
  size_t ColliderCount() const { return colliders_.size(); }

  // The collider behind a contact or hit on a Bullet object (child index for bodies of parts).
  static Collider* ColliderOf(const btCollisionObject* o, int childIndex);
  static Rigidbody* FindBody(const Collider* c);
  // Pose of the body's frame in the world, from its object's transform.
  static btTransform BodyFrame(Rigidbody* b);

 private:
  PhysicsWorld();
  void BuildBullet();  // everything but the collision configuration
  void MarkDirty(Collider* c);
  Rigidbody* FoundBody(Collider* c);
  void RebuildCollider(Collider* c);
  void RebuildBody(Rigidbody* b);
  void RebuildJoint(Joint* j);
  void AddObject(Collider* c);
  void RemoveObject(Collider* c);
  void InvalidateRayIndex(const btCollisionObject* o, bool came);
  void DetachPart(Collider* c);
  void AddBodyToWorld(Rigidbody* b);
  void RemoveBodyFromWorld(Rigidbody* b);
  void ApplyBodyProperties(Rigidbody* b);
  void PushPose(Collider* c);
  void IntegrateVelocities(float dt);
  void WriteBack();
  void Refilter();
  void ExitPairsOf(Collider* c, bool now);
  void Deliver(const Pair& p, int kind);
  void DeliverCollision(const Pair& p, const std::vector<ContactPoint>& points);

  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btOverlapFilterCallback> filter_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;

  std::vector<Collider*> colliders_;  // registration order
  std::vector<Rigidbody*> bodies_;
  std::vector<Joint*> joints_;
  bool anyDirty_ = true;
  bool syncing_ = false;
  int64_t syncedFrame_ = -1;
  double syncedFixedTime_ = -1;
  uint64_t layersVersion_ = 0;
  uint64_t sequence_ = 0;
  uint64_t bodyRegistrations_ = 0;  // bodies registered or unregistered so far
  // Colliders marked dirty since the last sync (some may be clean again by now).
  std::vector<Collider*> dirtyColliders_;
  std::vector<Collider*> marked_;
  // Watched transform moves, layer changes and the tree's shape as of the end of the last sync,
  // when that sync left every collider and body in step with its transform and layer (0: it
  // did not).
  uint64_t quietMoves_ = 0;
  uint64_t quietLayers_ = 0;
  uint64_t quietTree_ = 0;
  uint64_t watchedTree_ = 0;  // the tree's shape when every transform was last watched

  StaticRayIndex rayIndex_;  // rebuilt whenever objects come, go or a static one moves
  std::vector<btCollisionObject*> rayCandidates_;

  std::vector<Pair> pairs_;         // overlaps and contacts after the last step, sorted
  std::vector<Pair> near_;          // solids in each other's contact margin, not yet touching
  std::vector<Pair> pendingExits_;  // trigger exits of disabled colliders, for the next step
  // Kept from step to step so that reading the manifolds allocates nothing once warm.
  std::vector<SeenPair> seen_;  // the first seenCount_ are this step's
  size_t seenCount_ = 0;
  std::vector<Pair> pairsNext_;
  std::unordered_map<PairKey, size_t, PairKeyHash> seenIndex_;
};

}  // namespace Engine::detail
