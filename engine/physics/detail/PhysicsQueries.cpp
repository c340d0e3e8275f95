// Ray casts and the state hash.
#include "engine/physics/detail/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <LinearMath/btAabbUtil2.h>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"

namespace Engine::detail {

namespace {

// Folds n raw bytes into h one at a time, by xor and then a multiply that wraps at 64 bits. The
// result depends on the order of the bytes, so values must be fed in a fixed order to be
// comparable.
uint64_t Mix(uint64_t h, const void* data, size_t n) {
  auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

}  // namespace

namespace {
// Layers outside 0 to 31 are refused before the shift, because shifting a 32-bit mask by 32 or
// more is undefined. A mask of 5 (binary 101) lets layers 0 and 2 through.
bool Accepts(Collider* c, uint32_t mask, bool triggers) {
  if (!c) return false;
  if (c->IsTrigger() && !triggers) return false;
  int layer = c->GetSceneObject()->Layer();
  return layer >= 0 && layer < 32 && ((mask >> layer) & 1u);
}

// For a compound shape Bullet puts the child's index in m_triangleIndex. Without shape info the
// answer is -1, which ColliderOf turns into the body's first part.
int ChildIndex(const btCollisionWorld::LocalRayResult& r) {
  return r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
}

// Keeps the nearest accepted hit. Bullet shortens the ray to each hit it is given, so whatever is
// reported later is nearer and may simply replace the collider.
struct ClosestHit : btCollisionWorld::ClosestRayResultCallback {
  uint32_t mask;
  bool triggers;
  Collider* collider = nullptr;
  ClosestHit(const btVector3& from, const btVector3& to, uint32_t m, bool t)
      : ClosestRayResultCallback(from, to), mask(m), triggers(t) {}
  // Replaces Bullet's own group and mask test with the query's layer mask. Objects without an
  // Owner are skipped, since no collider could be named for them.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
    auto* owner = o ? static_cast<Owner*>(o->getUserPointer()) : nullptr;
    if (!owner) return false;
    if (owner->collider) return Accepts(owner->collider, mask, triggers);
    return true;  // a body of several parts: each part is checked as it is hit
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    Collider* c = PhysicsWorld::ColliderOf(r.m_collisionObject, ChildIndex(r));
    // Handing back the unchanged fraction leaves the ray at its present length, so a refused part
    // does not hide what lies behind it.
    if (!Accepts(c, mask, triggers)) return m_closestHitFraction;
    collider = c;
    return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
  }
};

// Collects one hit per collider. It never lowers m_closestHitFraction, so the ray keeps its full
// length and objects behind the first hit are still tried.
struct AllHits : btCollisionWorld::RayResultCallback {
  uint32_t mask;
  bool triggers;
  struct Hit {
    float fraction;
    btVector3 normal;
    Collider* collider;
  };
  std::vector<Hit> hits;
  AllHits(uint32_t m, bool t) : mask(m), triggers(t) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
    auto* owner = o ? static_cast<Owner*>(o->getUserPointer()) : nullptr;
    if (!owner) return false;
    if (owner->collider) return Accepts(owner->collider, mask, triggers);
    return true;
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    Collider* c = PhysicsWorld::ColliderOf(r.m_collisionObject, ChildIndex(r));
    if (!Accepts(c, mask, triggers)) return m_closestHitFraction;
    // Unless Bullet says the normal is in world space already, it is in the object's own frame and
    // has to be turned by the object's rotation.
    btVector3 n = normalInWorld
                      ? r.m_hitNormalLocal
                      : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    m_collisionObject = r.m_collisionObject;
    // One collider can be met several times, for instance through several triangles of a mesh.
    // Hits at 0.6 and then 0.2 leave a single entry at 0.2.
    for (auto& h : hits) {
      if (h.collider == c) {
        if (r.m_hitFraction < h.fraction) h = Hit{r.m_hitFraction, n, c};
        return m_closestHitFraction;
      }
    }
    hits.push_back(Hit{r.m_hitFraction, n, c});
    return m_closestHitFraction;
  }
};

// Bullet's ray test with its tree walk replaced by a pass over the objects near the ray: the
// static part of the tree grows lopsided along a track (28 levels for 60 objects), and walking it
// was most of a ray's cost. Each object's leaf box is met with the same test the walk uses, so the
// objects tried are the ones Bullet would try, in the world's order; that order matters for
// nothing but exact ties between two objects (the first one found is kept either way).
void RayTest(const std::vector<btCollisionObject*>& objects, const btVector3& from,
             const btVector3& to, btCollisionWorld::RayResultCallback& cb) {
  // The two ends must differ, or there is no direction to normalise; CheckRay guarantees a reach
  // above zero.
  btVector3 dir = to - from;
  dir.normalize();
  // A ray parallel to an axis gets a very large inverse there instead of a division by zero.
  const btVector3 inverse(dir[0] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[0],
                          dir[1] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[1],
                          dir[2] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[2]);
  unsigned int signs[3] = {inverse[0] < 0, inverse[1] < 0, inverse[2] < 0};
  // With dir of unit length this is the ray's length, so the box test works in world distances and
  // not in fractions.
  const btScalar lambdaMax = dir.dot(to - from);
  btTransform fromFrame = btTransform::getIdentity(), toFrame = btTransform::getIdentity();
  fromFrame.setOrigin(from);
  toFrame.setOrigin(to);
  for (btCollisionObject* o : objects) {
    // A hit at the very start cannot be beaten, so a closest-hit search ends here.
    if (cb.m_closestHitFraction == btScalar(0)) return;
    // The cast holds because BuildBullet makes the broadphase a btDbvtBroadphase; another kind
    // would have other proxies.
    auto* proxy = static_cast<btDbvtProxy*>(o->getBroadphaseHandle());
    const btDbvtVolume& box = proxy->leaf->volume;
    const btVector3 bounds[2] = {box.Mins(), box.Maxs()};
    btScalar tmin = 1;
    if (!btRayAabb2(from, inverse, signs, bounds, tmin, 0, lambdaMax)) continue;
    if (!cb.needsCollision(proxy)) continue;
    btCollisionWorld::rayTestSingle(fromFrame, toFrame, o, o->getCollisionShape(),
                                    o->getWorldTransform(), cb);
  }
}

// The segment's own box, with room for rounding: boxes clear of it are never met by the exact test.
void SegmentBox(const btVector3& from, const btVector3& to, btVector3& lo, btVector3& hi) {
  // The slack grows with the coordinates, as float error does: with both ends at 1000 on an axis
  // it is 0.001 + 2000 * 0.00001 = 0.021.
  btVector3 slack(1e-3f, 1e-3f, 1e-3f);
  slack += (from.absolute() + to.absolute()) * btScalar(1e-5);
  lo = from;
  hi = from;
  lo.setMin(to);
  hi.setMax(to);
  lo -= slack;
  hi += slack;
}

// Needs dir at unit length and the same reach the ray was cast with: a reach of 50 and a fraction
// of 0.2 give a distance of 10. A normal of zero length becomes straight up.
RaycastHit MakeHit(const glm::vec3& origin, const glm::vec3& dir, float reach, float fraction,
                   const btVector3& normal, Collider* c) {
  RaycastHit h;
  h.distance = reach * fraction;
  h.point = origin + dir * h.distance;
  glm::vec3 n = ToGlm(normal);
  float len = glm::length(n);
  h.normal = len > 0 ? n / len : glm::vec3(0, 1, 0);
  h.collider = c;
  h.rigidbody = c ? c->AttachedRigidbody() : nullptr;
  return h;
}

// Writes the unit direction to dir and cuts maxDistance to 10000, so an infinite reach is allowed.
// Bad input is logged, while a reach of zero or less just yields no hit.
bool CheckRay(const glm::vec3& origin, const glm::vec3& direction, float& maxDistance,
              glm::vec3& dir) {
  float len = glm::length(direction);
  // Written as !(len > ...) so that a NaN length fails as well.
  if (!Finite(origin) || !Finite(direction) || !(len > 1e-12f) || std::isnan(maxDistance)) {
    Log::Error("[Physics] Ray cast with a bad origin, direction or reach; no hit");
    return false;
  }
  dir = direction / len;
  maxDistance = std::min(maxDistance, 10000.0f);
  return maxDistance > 0;
}
}  // namespace

// The result is a shared buffer that the next query refills, so it must be used up before another
// ray is cast.
const std::vector<btCollisionObject*>& PhysicsWorld::NearRay(const btVector3& from,
                                                             const btVector3& to) {
  btVector3 lo, hi;
  SegmentBox(from, to, lo, hi);
  rayIndex_.Candidates(*world_, lo, hi, rayCandidates_);
  return rayCandidates_;
}

// Finds the nearest accepted collider. The hit pointer may be null when only the yes or no
// matters, and it is left untouched on a miss.
bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           uint32_t mask, bool triggers, RaycastHit* hit) {
  glm::vec3 dir;
  if (!CheckRay(origin, direction, maxDistance, dir)) return false;
  // Brings pending changes into Bullet first. Inside a running Sync this returns at once, so a ray
  // cast from RebuildBody sees the world as far as it is built.
  SyncForQuery();
  btVector3 from = ToBt(origin);
  btVector3 to = ToBt(origin + dir * maxDistance);
  ClosestHit cb(from, to, mask, triggers);
  RayTest(NearRay(from, to), from, to, cb);
  if (!cb.hasHit() || !cb.collider) return false;
  if (hit)
    *hit = MakeHit(origin, dir, maxDistance, cb.m_closestHitFraction, cb.m_hitNormalWorld,
                   cb.collider);
  return true;
}

// Returns at most one hit per collider, nearest first; equal distances stay in the order they were
// found.
std::vector<RaycastHit> PhysicsWorld::RaycastAll(const glm::vec3& origin,
                                                 const glm::vec3& direction, float maxDistance,
                                                 uint32_t mask, bool triggers) {
  std::vector<RaycastHit> out;
  glm::vec3 dir;
  if (!CheckRay(origin, direction, maxDistance, dir)) return out;
  SyncForQuery();
  btVector3 from = ToBt(origin);
  btVector3 to = ToBt(origin + dir * maxDistance);
  AllHits cb(mask, triggers);
  RayTest(NearRay(from, to), from, to, cb);
  std::stable_sort(
      cb.hits.begin(), cb.hits.end(),
      [](const AllHits::Hit& x, const AllHits::Hit& y) { return x.fraction < y.fraction; });
  for (auto& h : cb.hits)
    out.push_back(MakeHit(origin, dir, maxDistance, h.fraction, h.normal, h.collider));
  return out;
}

// Hashes the exact bits of each body's Bullet pose and velocities, in the order of bodies_. The
// smallest rounding difference changes the result, and so does registering differing bodies in
// another order. Static colliders do not count.
uint64_t PhysicsWorld::StateHash() const {
  uint64_t h = 1469598103934665603ull;
  for (Rigidbody* b : bodies_) {
    const btRigidBody* rb = b->State().body.get();
    const btTransform& t = rb->getWorldTransform();
    btScalar values[13] = {t.getOrigin().x(),
                           t.getOrigin().y(),
                           t.getOrigin().z(),
                           t.getRotation().x(),
                           t.getRotation().y(),
                           t.getRotation().z(),
                           t.getRotation().w(),
                           rb->getLinearVelocity().x(),
                           rb->getLinearVelocity().y(),
                           rb->getLinearVelocity().z(),
                           rb->getAngularVelocity().x(),
                           rb->getAngularVelocity().y(),
                           rb->getAngularVelocity().z()};
    h = Mix(h, values, sizeof(values));
  }
  return h;
}

}  // namespace Engine::detail
