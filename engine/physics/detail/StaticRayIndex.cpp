#include "engine/physics/detail/StaticRayIndex.h"

#include <algorithm>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

namespace Engine::detail {

namespace {
const btDbvtVolume* BoxOf(const btCollisionObject* o) {
  auto* proxy = static_cast<const btDbvtProxy*>(o->getBroadphaseHandle());
  return proxy && proxy->leaf ? &proxy->leaf->volume : nullptr;
}

bool Moving(const btCollisionObject* o) {
  return !o->isStaticObject() || btRigidBody::upcast(o);
}

bool Meets(const btCollisionObject* o, const btVector3& lo, const btVector3& hi) {
  const btDbvtVolume* box = BoxOf(o);
  if (!box) return false;
  const btVector3 &bmin = box->Mins(), &bmax = box->Maxs();
  return !(bmin.x() > hi.x() || bmin.y() > hi.y() || bmin.z() > hi.z() || bmax.x() < lo.x() ||
           bmax.y() < lo.y() || bmax.z() < lo.z());
}
}  // namespace

void StaticRayIndex::Build(const btCollisionWorld& world) {
  sorted_.clear();
  long_.clear();
  const btCollisionObjectArray& objects = world.getCollisionObjectArray();
  std::vector<btCollisionObject*> statics;
  btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
  for (int i = 0; i < objects.size(); ++i) {
    btCollisionObject* o = objects[i];
    const btDbvtVolume* box = BoxOf(o);
    if (!box || Moving(o)) continue;
    statics.push_back(o);
    btVector3 c = box->Center();
    lo.setMin(c);
    hi.setMax(c);
  }
  btVector3 spread = statics.empty() ? btVector3(0, 0, 0) : hi - lo;
  axis_ = spread.maxAxis();
  // A box over a quarter of the whole spread (a ground under the whole level) would make every
  // query look that far back: such boxes are tried on every ray instead.
  std::vector<float> lengths;
  float low = BT_LARGE_FLOAT, high = -BT_LARGE_FLOAT;
  for (btCollisionObject* o : statics) {
    const btDbvtVolume* box = BoxOf(o);
    lengths.push_back(box->Maxs()[axis_] - box->Mins()[axis_]);
    low = std::min(low, box->Mins()[axis_]);
    high = std::max(high, box->Maxs()[axis_]);
  }
  const float cap = std::max((high - low) / 4, 1.0f);
  longest_ = 0;
  for (size_t i = 0; i < statics.size(); ++i) {
    if (lengths[i] > cap) {
      long_.push_back(statics[i]);
      continue;
    }
    const btDbvtVolume* box = BoxOf(statics[i]);
    sorted_.push_back(
        {box->Mins()[axis_], box->Maxs()[axis_], box->Mins(), box->Maxs(), statics[i]});
    longest_ = std::max(longest_, lengths[i]);
  }
  std::sort(sorted_.begin(), sorted_.end(),
            [](const Entry& a, const Entry& b) { return a.min < b.min; });
  valid_ = true;
}

void StaticRayIndex::MovingCame(btCollisionObject* o) {
  if (movingValid_ && Moving(o)) moving_.push_back(o);
}

void StaticRayIndex::MovingWent(const btCollisionObject* o) {
  if (!movingValid_) return;
  auto it = std::find(moving_.begin(), moving_.end(), o);
  if (it != moving_.end()) moving_.erase(it);
}

void StaticRayIndex::GatherMoving(const btCollisionWorld& world) {
  moving_.clear();
  const btCollisionObjectArray& objects = world.getCollisionObjectArray();
  for (int i = 0; i < objects.size(); ++i)
    if (Moving(objects[i])) moving_.push_back(objects[i]);
  movingValid_ = true;
}

namespace {
// Collects the moving objects among the broadphase leaves whose boxes meet the query box.
struct MovingLeaves : btDbvt::ICollide {
  std::vector<btCollisionObject*>* out = nullptr;
  void Process(const btDbvtNode* leaf) override {
    auto* proxy = static_cast<btDbvtProxy*>(leaf->data);
    auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (o && Moving(o)) out->push_back(o);
  }
};
}  // namespace

void StaticRayIndex::Candidates(const btCollisionWorld& world, const btVector3& lo,
                                const btVector3& hi, std::vector<btCollisionObject*>& out) {
  if (!valid_) Build(world);
  out.clear();
  // A few moving bodies are met one by one. Many come from the broadphase's own trees (Bullet
  // keeps them balanced as bodies move), so a ray costs the bodies near it instead of a pass over
  // every runner. The tree test is the same inclusive box test as Meets(): the same objects.
  if (!movingValid_) GatherMoving(world);
  if (moving_.size() <= kFewMoving) {
    for (btCollisionObject* o : moving_)
      if (Meets(o, lo, hi)) out.push_back(o);
  } else {
    const auto* broadphase = static_cast<const btDbvtBroadphase*>(world.getBroadphase());
    const btDbvtVolume box = btDbvtVolume::FromMM(lo, hi);
    MovingLeaves collect;
    collect.out = &out;
    for (const btDbvt& set : broadphase->m_sets) set.collideTV(set.m_root, box, collect);
  }
  for (btCollisionObject* o : long_)
    if (Meets(o, lo, hi)) out.push_back(o);
  const float from = lo[axis_] - longest_;
  auto it = std::lower_bound(sorted_.begin(), sorted_.end(), from,
                             [](const Entry& e, float v) { return e.min < v; });
  for (; it != sorted_.end() && it->min <= hi[axis_]; ++it) {
    if (it->max < lo[axis_]) continue;
    if (it->lo.x() > hi.x() || it->lo.y() > hi.y() || it->lo.z() > hi.z() || it->hi.x() < lo.x() ||
        it->hi.y() < lo.y() || it->hi.z() < lo.z())
      continue;
    if (Meets(it->object, lo, hi)) out.push_back(it->object);
  }
  std::sort(out.begin(), out.end(), [](const btCollisionObject* a, const btCollisionObject* b) {
    return a->getWorldArrayIndex() < b->getWorldArrayIndex();
  });
}

}  // namespace Engine::detail
