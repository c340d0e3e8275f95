/*
 * Keeps a Bullet world in step with the scene's transforms, colliders, bodies and joints, and
 * advances it by fixed steps. Add and change calls mostly set dirty flags, while remove calls take
 * things out of Bullet at once. Sync rebuilds what is marked: colliders first, then the bodies
 * made of their shapes, then the joints whose pivots lie in the bodies' frames. A step syncs,
 * turns forces into velocities, lets Bullet solve the contacts and writes dynamic poses back.
 * Remembered version numbers tell the game's moves from those written here and let a sync with
 * nothing moved skip most work.
 */
#include "engine/physics/detail/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"

namespace Engine::detail {

bool Finite(const glm::vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

namespace {

// Layer matrix; no pairs between parts of one body; and nothing to report or solve between two
// sides that no force moves (static or kinematic), unless one of them is a trigger.
struct PairFilter : btOverlapFilterCallback {
  // Bullet asks this in place of its default filter, so the group and mask test has to be made
  // here, and both sides must agree.
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
      return false;
    auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
    auto* a = o0 ? static_cast<Owner*>(o0->getUserPointer()) : nullptr;
    auto* b = o1 ? static_cast<Owner*>(o1->getUserPointer()) : nullptr;
    if (!a || !b) return true;
    // Without a body on either side both are static, and even a trigger reports nothing.
    if (!a->body && !b->body) return false;
    // Covers the parts of a body as well as a trigger that rides on it.
    if (a->body == b->body) return false;
    bool dynamic = (a->body && !a->body->IsKinematic()) || (b->body && !b->body->IsKinematic());
    if (dynamic) return true;
    // A kinematic door gets no pair with a static wall, but does with a static trigger. A compound
    // has no single collider here, which loses nothing because triggers never become parts of a
    // body.
    return (a->collider && a->collider->IsTrigger()) || (b->collider && b->collider->IsTrigger());
  }
};

// Contacts with triangle meshes get their normals fixed at internal edges.
bool SmoothMeshContact(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int part0,
                       int index0, const btCollisionObjectWrapper* w1, int part1, int index1) {
  // Bullet's helper wants the triangle's side first, so the arguments swap with the side that
  // holds the mesh. AddObject sets the flag that has Bullet call this for triangle meshes.
  if (w1->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE)
    btAdjustInternalEdgeContacts(cp, w1, w0, part1, index1);
  else if (w0->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE)
    btAdjustInternalEdgeContacts(cp, w0, w1, part0, index0);
  return true;
}

// Two surfaces grip with the average of their frictions and bounce with the livelier of the two
// (Bullet would multiply them, so two 0.5 surfaces would grip like ice at 0.25).
btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
  return (a->getFriction() + b->getFriction()) * 0.5f;
}
btScalar MaxBounce(const btCollisionObject* a, const btCollisionObject* b) {
  return std::max(a->getRestitution(), b->getRestitution());
}

// One bit per layer: layer 3 gives 8. Layer 31 lands on the sign bit, which does no harm as only
// the bits are compared.
int GroupOf(int layer) {
  return static_cast<int>(1u << (layer & 31));
}
int MaskOf(int layer) {
  return static_cast<int>(PhysicsLayers::CollisionMask(layer & 31));
}

// The collider's frame in the world: its object's pose moved by the scaled centre.
btTransform ColliderFrame(Collider* c) {
  // The centre is scaled first and then rotated: a centre of (0, 1, 0) at scale 2 lies 2 units
  // along the object's own up axis. The frame carries no scale, because BuildShape is given it for
  // the shape.
  Transform& t = c->GetTransform();
  glm::quat r = t.Rotation();
  glm::vec3 p = t.Position() + r * (c->Center() * t.LossyScale());
  return btTransform(ToBt(r), ToBt(p));
}

btTransform ObjectFrame(Transform& t) {
  return btTransform(ToBt(t.Rotation()), ToBt(t.Position()));
}

}  // namespace

PhysicsWorld& PhysicsWorld::Get() {
  // Never destroyed: components may go after static destructors have run.
  static PhysicsWorld* world = new PhysicsWorld();
  return *world;
}

PhysicsWorld::PhysicsWorld() {
  // A race holds a few dozen contact manifolds at most: small pools (Bullet takes from the heap
  // past them) spare every start filling Bullet's default 4,096-entry pools, about 4 MB.
  btDefaultCollisionConstructionInfo pools;
  pools.m_defaultMaxPersistentManifoldPoolSize = 256;
  pools.m_defaultMaxCollisionAlgorithmPoolSize = 256;
  config_ = std::make_unique<btDefaultCollisionConfiguration>(pools);
  BuildBullet();
  layersVersion_ = PhysicsLayers::Version();
}

// Serves both the constructor and Restart. The world keeps raw pointers to the dispatcher,
// broadphase, solver and configuration, so they are made before it and must outlive it.
void PhysicsWorld::BuildBullet() {
  dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                     solver_.get(), config_.get());
  // Gravity, forces and drag are integrated by us (see Rigidbody.h); Bullet solves contacts.
  world_->setGravity(btVector3(0, 0, 0));
  // Bullet now refreshes the boxes of active objects only in a step, so a static object that moves
  // needs updateSingleAabb, as in PushPose.
  world_->setForceUpdateAllAabbs(false);
  // These three hooks are globals of Bullet and hold for every Bullet world in the process.
  gContactAddedCallback = &SmoothMeshContact;
  gCalculateCombinedFrictionCallback = &AverageFriction;
  gCalculateCombinedRestitutionCallback = &MaxBounce;
  filter_ = std::make_unique<PairFilter>();
  world_->getPairCache()->setOverlapFilterCallback(filter_.get());
}

PhysicsWorld::~PhysicsWorld() = default;

// Refuses with false while a collider, body or joint is registered, since those still have objects
// in the old world.
bool PhysicsWorld::Restart() {
  if (!colliders_.empty() || !bodies_.empty() || !joints_.empty()) return false;
  // Bullet's trees and pair cache keep the shape of past scenes, and the order in which they
  // hand out objects decides ties: a new world plays the next scene as a fresh process would.
  // The collision configuration stays: with the world empty its pools hold nothing of the old
  // scene, and filling new pools was most of a new world's cost (once per race in the lab).
  world_.reset();
  // These go after the world, whose destructor still uses the broadphase and dispatcher.
  solver_.reset();
  broadphase_.reset();
  dispatcher_.reset();
  filter_.reset();
  BuildBullet();
  rayIndex_ = StaticRayIndex();
  rayCandidates_.clear();
  pairs_.clear();
  near_.clear();
  pendingExits_.clear();
  dirtyColliders_.clear();
  // Zero is the mark Sync itself stores for a world that is not in step, so the next sync makes
  // the full pass.
  quietMoves_ = quietLayers_ = quietTree_ = watchedTree_ = 0;
  anyDirty_ = true;
  syncedFrame_ = -1;
  syncedFixedTime_ = -1;
  // Sequence numbers start over too, so the next scene's components are numbered as in a fresh
  // process.
  sequence_ = 0;
  layersVersion_ = PhysicsLayers::Version();
  return true;
}

// The nearest registered body wins, starting at the collider's own object and going up. A body
// that is not registered is passed over, so one further up can take the collider.
Rigidbody* PhysicsWorld::FindBody(const Collider* c) {
  for (const SceneObject* o = c->GetSceneObject(); o; o = o->Parent()) {
    for (auto& comp : o->Components()) {
      auto* b = dynamic_cast<Rigidbody*>(comp.get());
      if (b && b->State().registered) return b;
    }
  }
  return nullptr;
}

// Searches again only when the hierarchy or the set of registered bodies has changed. A different
// answer is returned without being stored: Sync then marks the collider dirty, and RebuildCollider
// refreshes the remembered values.
Rigidbody* PhysicsWorld::FoundBody(Collider* c) {
  auto& st = c->State();
  const uint64_t tree = Transform::HierarchyVersion();
  if (st.foundHierarchy != tree || st.foundRegistrations != bodyRegistrations_) {
    Rigidbody* found = FindBody(c);
    if (found != st.foundBody) return found;
    st.foundHierarchy = tree;
    st.foundRegistrations = bodyRegistrations_;
  }
  return st.foundBody;
}

// Where Bullet's body belongs for the object's present pose. With an offset of 1 along y and an
// unrotated object at y = 5 the frame is at y = 6; WriteBack goes the other way.
btTransform PhysicsWorld::BodyFrame(Rigidbody* b) {
  return ObjectFrame(b->GetTransform()) * b->State().offset;
}

// Only a compound body needs childIndex. It matches the parts list because RebuildBody adds the
// children in that order; an index out of range falls back to the first part.
Collider* PhysicsWorld::ColliderOf(const btCollisionObject* o, int childIndex) {
  auto* owner = static_cast<Owner*>(o->getUserPointer());
  if (!owner) return nullptr;
  if (owner->collider) return owner->collider;
  if (!owner->body) return nullptr;
  auto& parts = owner->body->State().parts;
  if (parts.empty()) return nullptr;
  if (childIndex >= 0 && childIndex < static_cast<int>(parts.size())) return parts[childIndex];
  return parts.front();
}

// Registration.

void PhysicsWorld::MarkDirty(Collider* c) {
  // A registered collider that is dirty is on the list already.
  if (!c->State().dirty) dirtyColliders_.push_back(c);
  c->State().dirty = true;
  // Makes the next query sync even within the same frame.
  anyDirty_ = true;
}

void PhysicsWorld::AddCollider(Collider* c) {
  auto& st = c->State();
  if (st.registered) return;
  st.registered = true;
  st.sequence = ++sequence_;
  colliders_.push_back(c);
  st.dirty = true;
  // Pushed without asking the flag first: a collider flagged before it was registered would be
  // left off the list by MarkDirty. Doubles are dropped in Sync.
  dirtyColliders_.push_back(c);
  anyDirty_ = true;
}

// Does nothing for a collider that is not registered. Announced trigger overlaps are queued here,
// and their exit calls follow at the next step.
void PhysicsWorld::RemoveCollider(Collider* c) {
  auto& st = c->State();
  if (!st.registered) return;
  ExitPairsOf(c, false);
  // The Bullet object and any body using the shape let go before the collider leaves the lists.
  RemoveObject(c);
  DetachPart(c);
  st.registered = false;
  colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), c), colliders_.end());
  dirtyColliders_.erase(std::remove(dirtyColliders_.begin(), dirtyColliders_.end(), c),
                        dirtyColliders_.end());
}

// The first call queues the exits and the second delivers them while the collider still exists.
// For a collider removed earlier, the first does nothing and exits still waiting are delivered
// now.
void PhysicsWorld::ColliderDestroyed(Collider* c) {
  RemoveCollider(c);
  ExitPairsOf(c, true);
}

void PhysicsWorld::ColliderChanged(Collider* c) {
  MarkDirty(c);
}

void PhysicsWorld::AddBody(Rigidbody* b) {
  auto& st = b->State();
  if (st.registered) return;
  st.registered = true;
  st.dirty = true;
  st.sequence = ++sequence_;
  // Makes the owners remembered by FoundBody out of date, so each is searched for again when next
  // asked.
  ++bodyRegistrations_;
  bodies_.push_back(b);
  // Colliders at and below the body may now belong to it.
  for (Collider* c : b->GetSceneObject()->GetComponentsInChildren<Collider>(true))
    if (c->State().registered) MarkDirty(c);
  // Any joint may have been waiting for this body, and RebuildJoint does not retry unless marked.
  for (Joint* j : joints_) j->State().dirty = true;
  anyDirty_ = true;
}

void PhysicsWorld::RemoveBody(Rigidbody* b) {
  auto& st = b->State();
  if (!st.registered) return;
  // Constraints refer to the Bullet bodies directly, so they go before the body does. The joints
  // stay registered and are tried again at the next sync.
  for (Joint* j : joints_) {
    auto& js = j->State();
    if (js.a.Get() == b || js.b.Get() == b) {
      if (js.constraint) world_->removeConstraint(js.constraint.get());
      js.constraint.reset();
      js.dirty = true;
    }
  }
  RemoveBodyFromWorld(b);
  // The former parts become static colliders or join a body further up once they are rebuilt.
  for (Collider* c : st.parts) {
    c->State().body = nullptr;
    MarkDirty(c);
  }
  // Triggers that rode on it are re-attached too.
  for (Collider* c : colliders_)
    if (c->State().owner.body == b) MarkDirty(c);
  st.parts.clear();
  st.registered = false;
  ++bodyRegistrations_;
  bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), b), bodies_.end());
  anyDirty_ = true;
}

void PhysicsWorld::BodyChanged(Rigidbody* b) {
  b->State().dirty = true;
  anyDirty_ = true;
}

// The constraint waits for Sync, when both bodies have had a chance to register and be built.
void PhysicsWorld::AddJoint(Joint* j) {
  auto& st = j->State();
  if (st.registered) return;
  st.registered = true;
  st.dirty = true;
  joints_.push_back(j);
  anyDirty_ = true;
}

void PhysicsWorld::RemoveJoint(Joint* j) {
  auto& st = j->State();
  if (!st.registered) return;
  if (st.constraint) world_->removeConstraint(st.constraint.get());
  st.constraint.reset();
  st.registered = false;
  joints_.erase(std::remove(joints_.begin(), joints_.end(), j), joints_.end());
}

void PhysicsWorld::JointChanged(Joint* j) {
  j->State().dirty = true;
  anyDirty_ = true;
}

// Bullet objects.

void PhysicsWorld::AddObject(Collider* c) {
  // For static colliders and triggers only; a solid part of a body enters the world through
  // RebuildBody. Without a shape nothing is added.
  auto& st = c->State();
  if (!st.shape) return;
  if (!st.object) st.object = std::make_unique<btCollisionObject>();
  btCollisionObject* o = st.object.get();
  o->setCollisionShape(st.shape.get());
  st.owner.collider = c;
  // Finds a body only for triggers, as RebuildCollider keeps solid colliders under a body away
  // from here.
  st.owner.body = FindBody(c);
  o->setUserPointer(&st.owner);
  // Bullet still finds contacts for such an object but does not push anything away, which is what
  // a trigger needs.
  int flags = c->IsTrigger() ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
  // A trigger on a body moves with it, so it is kinematic and kept awake. A static object is put
  // to sleep, so Bullet does not refresh its box each step.
  if (st.owner.body) {
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    o->forceActivationState(DISABLE_DEACTIVATION);
  } else {
    flags |= btCollisionObject::CF_STATIC_OBJECT;
    o->forceActivationState(ISLAND_SLEEPING);
  }
  if (st.shape->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE)
    flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  o->setCollisionFlags(flags);
  o->setFriction(c->Friction());
  o->setRestitution(c->Bounciness());
  btTransform frame = ColliderFrame(c);
  o->setWorldTransform(frame);
  o->setInterpolationWorldTransform(frame);
  // Remembered so that Sync can notice a change of layer and Refilter can add the object with the
  // same group.
  st.layer = c->GetSceneObject()->Layer();
  world_->addCollisionObject(o, GroupOf(st.layer), MaskOf(st.layer));
  InvalidateRayIndex(o, true);
  st.inWorld = true;
}

void PhysicsWorld::DetachPart(Collider* c) {
  auto& st = c->State();
  Rigidbody* b = st.body;
  // A collider that is no part of a body has nothing to detach.
  if (!b) return;
  // The body leaves the world until it is rebuilt: it must never touch a shape that is gone.
  auto& bs = b->State();
  RemoveBodyFromWorld(b);
  bs.body->setCollisionShape(bs.empty.get());
  // The compound points at the shapes of all its parts, one of which is about to go.
  bs.compound.reset();
  bs.parts.erase(std::remove(bs.parts.begin(), bs.parts.end(), c), bs.parts.end());
  // Bodies come after colliders in Sync, so a detach made there is followed by the rebuild in the
  // same pass.
  bs.dirty = true;
  st.body = nullptr;
  anyDirty_ = true;
}

// A change among static objects drops the whole static side of the index, while moving ones are
// entered and removed singly. A btRigidBody counts as moving even when Bullet flags it static.
void PhysicsWorld::InvalidateRayIndex(const btCollisionObject* o, bool came) {
  if (o->isStaticObject() && !btRigidBody::upcast(o))
    rayIndex_.InvalidateStatic();
  else if (came)
    rayIndex_.MovingCame(const_cast<btCollisionObject*>(o));
  else
    rayIndex_.MovingWent(o);
}

// Takes the object out of the world but keeps it for reuse by AddObject. Calling it twice does no
// harm, thanks to inWorld.
void PhysicsWorld::RemoveObject(Collider* c) {
  auto& st = c->State();
  if (st.inWorld && st.object) {
    world_->removeCollisionObject(st.object.get());
    InvalidateRayIndex(st.object.get(), false);
  }
  st.inWorld = false;
}

// Bullet fixes the group and mask on adding, so a new layer takes effect only by going out and in
// again.
void PhysicsWorld::AddBodyToWorld(Rigidbody* b) {
  auto& st = b->State();
  if (st.inWorld) return;
  st.layer = b->GetSceneObject()->Layer();
  world_->addRigidBody(st.body.get(), GroupOf(st.layer), MaskOf(st.layer));
  rayIndex_.MovingCame(st.body.get());
  st.inWorld = true;
}

void PhysicsWorld::RemoveBodyFromWorld(Rigidbody* b) {
  auto& st = b->State();
  if (!st.inWorld) return;
  world_->removeRigidBody(st.body.get());
  rayIndex_.MovingWent(st.body.get());
  st.inWorld = false;
}

// Cheap path for a static collider or trigger that moved with owner and scale unchanged: the shape
// stays and only the pose and box are refreshed.
void PhysicsWorld::PushPose(Collider* c) {
  auto& st = c->State();
  if (!st.inWorld) return;
  btTransform frame = ColliderFrame(c);
  if (st.object->isStaticObject()) rayIndex_.InvalidateStatic();
  st.object->setWorldTransform(frame);
  st.object->setInterpolationWorldTransform(frame);
  world_->updateSingleAabb(st.object.get());
}

void PhysicsWorld::RebuildCollider(Collider* c) {
  auto& st = c->State();
  Transform& t = c->GetTransform();
  // Both must come before the shape is replaced, because the world and the body hold raw pointers
  // to the old one.
  RemoveObject(c);
  DetachPart(c);
  // The flag is cleared and the versions stored before the shape is tried, so a collider that
  // fails is logged once and tried again only after a change.
  st.dirty = false;
  st.syncedVersion = t.Version();
  st.layer = c->GetSceneObject()->Layer();
  st.builtScale = t.LossyScale();
  t.WatchMoves();
  // These three values are stored together: FoundBody trusts the body only as long as the other
  // two still match.
  st.foundBody = FindBody(c);
  st.foundHierarchy = Transform::HierarchyVersion();
  st.foundRegistrations = bodyRegistrations_;
  std::string error;
  std::unique_ptr<btCollisionShape> shape;
  if (Finite(st.builtScale) && Finite(c->Center()))
    shape = c->BuildShape(st.builtScale, error);
  else
    error = "scale or centre is not a number";
  // The collider stays registered without a shape, and so outside the world.
  if (!shape) {
    Log::ErrorF("[Physics] Collider on \"{}\" has no shape: {}", c->GetSceneObject()->Name(),
                error);
    st.shape.reset();
    return;
  }
  shape->setUserPointer(c);
  st.shape = std::move(shape);
  Rigidbody* body = st.foundBody;
  if (!c->IsTrigger() && body) {
    // With st.body still null the mesh is neither a part of the body nor an object of its own.
    if (c->StaticOnly() && !body->IsKinematic()) {
      Log::ErrorF("[Physics] A triangle mesh on \"{}\" cannot move with a dynamic body; left out",
                  c->GetSceneObject()->Name());
      return;
    }
    // No object of its own: RebuildBody collects the colliders whose st.body points at it, later
    // in the same sync.
    st.body = body;
    body->State().dirty = true;
    return;
  }
  st.grownBy = 0;  // only bodies are lifted
  AddObject(c);
}

void PhysicsWorld::ApplyBodyProperties(Rigidbody* b) {
  // Expects the body's shape to be set already, since the inertia is worked out from it.
  auto& st = b->State();
  btRigidBody* rb = st.body.get();
  // Both flags are cleared because setMassProps with zero mass, used for kinematic bodies, also
  // raises the static flag. A body turned dynamic must keep neither.
  int flags = rb->getCollisionFlags() &
              ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (b->IsKinematic()) {
    rb->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    rb->setMassProps(0, btVector3(0, 0, 0));
  } else {
    rb->setCollisionFlags(flags);
    btVector3 inertia(0, 0, 0);
    btCollisionShape* shape = rb->getCollisionShape();
    // An empty shape yields no usable inertia, so a tenth of the mass stands in on each axis: a
    // mass of 10 gives 1. Without it torques could not turn the body.
    if (shape && shape->getShapeType() != EMPTY_SHAPE_PROXYTYPE &&
        !(shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE &&
          static_cast<btCompoundShape*>(shape)->getNumChildShapes() == 0))
      shape->calculateLocalInertia(b->Mass(), inertia);
    else
      inertia = btVector3(1, 1, 1) * (0.1f * b->Mass());
    rb->setMassProps(b->Mass(), inertia);
  }
  int k = b->Constraints();
  using RC = RigidbodyConstraints;
  // A factor of 0 freezes an axis. Bullet applies it to contact impulses and IntegrateVelocities
  // to forces, so both have to see the same values.
  rb->setLinearFactor(btVector3(k & RC::FreezePositionX ? 0 : 1, k & RC::FreezePositionY ? 0 : 1,
                                k & RC::FreezePositionZ ? 0 : 1));
  rb->setAngularFactor(btVector3(k & RC::FreezeRotationX ? 0 : 1, k & RC::FreezeRotationY ? 0 : 1,
                                 k & RC::FreezeRotationZ ? 0 : 1));
  // Damping, gravity and sleep are all turned off in Bullet: drag and gravity are applied in
  // IntegrateVelocities and would otherwise count twice.
  rb->setDamping(0, 0);
  rb->setGravity(btVector3(0, 0, 0));
  rb->setSleepingThresholds(0, 0);
  rb->forceActivationState(DISABLE_DEACTIVATION);
  // A body has one surface in Bullet, so the first part's friction and bounce hold for the whole
  // compound.
  if (!st.parts.empty()) {
    rb->setFriction(st.parts.front()->Friction());
    rb->setRestitution(st.parts.front()->Bounciness());
  }
  rb->updateInertiaTensor();
}

void PhysicsWorld::RebuildBody(Rigidbody* b) {
  auto& st = b->State();
  // Cleared first, so that RebuildJoint does not build the same body again.
  st.dirty = false;
  // Out of the world before shape and layer change, and back in at the end. It also keeps the
  // lifting ray below from meeting this body.
  RemoveBodyFromWorld(b);
  btRigidBody* rb = st.body.get();
  st.parts.clear();
  // Parts come in the order of colliders_, which fixes the child indexes and which part is the
  // first.
  for (Collider* c : colliders_)
    if (c->State().body == b && c->State().shape) st.parts.push_back(c);
  b->GetTransform().WatchMoves();
  btTransform objectFrame = ObjectFrame(b->GetTransform());
  btTransform inverseObject = objectFrame.inverse();
  const btTransform oldOffset = st.offset;
  if (st.compound) st.compound.reset();
  // A lone shape is used directly, with the body's frame moved onto the collider by st.offset.
  // Bullet takes the frame's origin as the centre of mass, so the mass sits at the collider's
  // centre.
  if (st.parts.size() == 1) {
    Collider* c = st.parts.front();
    st.offset = inverseObject * ColliderFrame(c);
    c->State().owner = Owner{c, b};
    rb->setCollisionShape(c->State().shape.get());
    st.owner = Owner{c, b};
  } else if (st.parts.empty()) {
    // A body without colliders still falls and obeys joints; it just touches nothing.
    if (!st.empty) st.empty = std::make_unique<btEmptyShape>();
    st.offset = btTransform::getIdentity();
    rb->setCollisionShape(st.empty.get());
    st.owner = Owner{nullptr, b};
  } else {
    st.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(st.parts.size()));
    // Children are added in the order of parts, which ColliderOf relies on. The frame stays at the
    // object's origin, and so does the centre of mass.
    for (Collider* c : st.parts)
      st.compound->addChildShape(inverseObject * ColliderFrame(c), c->State().shape.get());
    st.offset = btTransform::getIdentity();
    rb->setCollisionShape(st.compound.get());
    st.owner = Owner{nullptr, b};
  }
  // Sync compares against these poses to notice a part that has moved inside the body.
  for (Collider* c : st.parts) {
    btTransform rel = inverseObject * ColliderFrame(c);
    c->State().localPosition = ToGlm(rel.getOrigin());
    c->State().localRotation = ToGlm(rel.getRotation());
  }
  rb->setUserPointer(&st.owner);
  ApplyBodyProperties(b);
  // Joint pivots are kept in the body's frame: a moved frame needs them worked out again.
  if (!(st.offset.getOrigin() == oldOffset.getOrigin()) ||
      !(st.offset.getBasis() == oldOffset.getBasis())) {
    // Joints are rebuilt last in Sync, so they pick up the new frame in the same pass.
    for (Joint* j : joints_) {
      auto& js = j->State();
      if (js.a.Get() == b || js.b.Get() == b) js.dirty = true;
    }
  }

  // A capsule that grew downward into the ground is lifted so that it just touches it: the
  // solver would otherwise throw the body out of the floor.
  if (!b->IsKinematic()) {
    float lift = 0;
    for (Collider* c : st.parts) {
      auto& cs = c->State();
      float grown = cs.grownBy;
      // Used up here, so one growth lifts the body once and not at every later rebuild.
      cs.grownBy = 0;
      auto* capsule = dynamic_cast<CapsuleCollider*>(c);
      if (!capsule || grown <= 0) continue;
      float half = 0, radius = 0;
      capsule->ScaledExtents(cs.builtScale, half, radius);
      btTransform frame = ColliderFrame(c);
      glm::vec3 centre = ToGlm(frame.getOrigin());
      glm::vec3 axis = ToGlm(frame.getBasis().getColumn(capsule->Direction()));
      // 1 for an upright capsule and 0 for one lying flat, with gravity straight down.
      float upness = std::abs(glm::normalize(-gravity).y * axis.y);
      // With half 1 and radius 0.5 this is 0.5 * 1 + 0.5 = 1 upright, and 0.5 lying flat.
      float reachDown = (half - radius) * upness + radius;  // lowest point below the centre
      RaycastHit hit;
      // The query does not sync again, because syncing_ is set, and triggers are no ground to
      // stand on. The small extra reach catches a floor that is just touched.
      if (Raycast(centre, glm::vec3(0, -1, 0), reachDown + 0.01f, MaskOf(st.layer), false, &hit) &&
          hit.rigidbody != b) {
        // On a slope a round cap rests radius / ny above the ground measured straight down. The
        // floor of 0.2 limits that to five radii on steep faces.
        float ny = std::max(0.2f, hit.normal.y);
        float needed = (half - radius) * upness + radius / ny - hit.distance;
        // Upright on a flat floor with half 1, radius 0.5 and the ground 0.8 below the centre,
        // needed is 0.5 + 0.5 - 0.8 = 0.2. The lift never exceeds what the capsule grew by, and
        // the largest among the parts wins.
        lift = std::max(lift, std::clamp(needed, 0.0f, grown));
      }
    }
    if (lift > 0) {
      Transform& t = b->GetTransform();
      t.SetPosition(t.Position() + glm::vec3(0, lift, 0));
      // Taken again, or the Bullet body would be placed at the height before the lift.
      objectFrame = ObjectFrame(t);
    }
  }
  btTransform frame = objectFrame * st.offset;
  rb->setWorldTransform(frame);
  rb->setInterpolationWorldTransform(frame);
  // Marks this pose as known, so that Sync does not take it for a move by the game.
  st.writtenVersion = b->GetTransform().Version();
  AddBodyToWorld(b);
}

void PhysicsWorld::RebuildJoint(Joint* j) {
  auto& st = j->State();
  st.dirty = false;
  // The old constraint leaves first, and the early returns below then leave the joint without one.
  if (st.constraint) world_->removeConstraint(st.constraint.get());
  st.constraint.reset();
  st.a = nullptr;
  st.b = nullptr;
  Rigidbody* a = nullptr;
  // If the object has several registered bodies, the last one is used. With none the joint stays
  // clean and idle until AddBody marks all joints again.
  for (Rigidbody* r : j->GetSceneObject()->GetComponents<Rigidbody>())
    if (r->State().registered) a = r;
  if (!a) return;  // waits for its body
  Rigidbody* b = j->ConnectedBody();
  if (b && !b->State().registered) return;  // waits for the connected body
  if (b == a) {
    Log::ErrorF("[Physics] Joint on \"{}\" is connected to its own body", j->Name());
    return;
  }
  // The pivots are read from Bullet's transforms, which a dirty body has not brought up to date.
  if (a->State().dirty) RebuildBody(a);
  if (b && b->State().dirty) RebuildBody(b);
  btRigidBody* ra = a->State().body.get();
  btRigidBody* rb = b ? b->State().body.get() : nullptr;
  glm::vec3 world = j->GetTransform().TransformPoint(j->Anchor());
  if (j->AutoConfigureConnectedAnchor() && !st.configured) {
    // Once, when first built: later rebuilds keep the anchors the game sees.
    j->SetConnectedAnchor(b ? b->GetTransform().InverseTransformPoint(world) : world);
    // Setting the anchor may mark the joint as changed; clearing the flag keeps this build from
    // being repeated at the next sync.
    st.dirty = false;
  }
  st.configured = true;
  // Without a connected body the connected anchor is a point in the world.
  glm::vec3 connectedWorld =
      b ? b->GetTransform().TransformPoint(j->ConnectedAnchor()) : j->ConnectedAnchor();
  // Pivots are relative to Bullet's frame and not to the object. For an unrotated object at y = 5
  // with an offset of 1, an anchor at world y = 7 gives a pivot of y = 1.
  glm::vec3 pivotA = ToGlm(ra->getWorldTransform().inverse() * ToBt(world));
  glm::vec3 pivotB =
      rb ? ToGlm(rb->getWorldTransform().inverse() * ToBt(connectedWorld)) : connectedWorld;
  st.constraint = j->BuildConstraint(*ra, rb, pivotA, pivotB);
  if (!st.constraint) return;
  // Set only once a constraint exists; RemoveBody and RebuildBody use them to find the joints of a
  // body.
  st.a = a;
  st.b = b;
  // Bullet's flag means the opposite: true switches off collisions between the two linked bodies.
  world_->addConstraint(st.constraint.get(), !j->EnableCollision());
}

// Bullet copies group and mask when an object is added, so a changed layer matrix reaches existing
// objects only by taking each out and adding it again. Both sides of the ray index are dropped
// along with that.
void PhysicsWorld::Refilter() {
  layersVersion_ = PhysicsLayers::Version();
  rayIndex_.InvalidateStatic();
  rayIndex_.InvalidateMoving();
  for (Collider* c : colliders_) {
    auto& st = c->State();
    if (st.inWorld) {
      world_->removeCollisionObject(st.object.get());
      world_->addCollisionObject(st.object.get(), GroupOf(st.layer), MaskOf(st.layer));
    }
  }
  for (Rigidbody* b : bodies_) {
    auto& st = b->State();
    if (st.inWorld) {
      RemoveBodyFromWorld(b);
      AddBodyToWorld(b);
    }
  }
}

void PhysicsWorld::SyncForQuery() {
  // RebuildBody casts rays during a sync; without this guard they would start another one inside
  // it.
  if (syncing_) return;
  // Syncs once for each frame and fixed time, or sooner if something was marked. A plain transform
  // move between two queries of the same moment marks nothing and waits for the next sync.
  if (anyDirty_ || layersVersion_ != PhysicsLayers::Version() ||
      syncedFrame_ != Time::FrameCount() || syncedFixedTime_ != Time::FixedTime())
    Sync();
}

void PhysicsWorld::Sync() {
  syncing_ = true;
  syncedFrame_ = Time::FrameCount();
  syncedFixedTime_ = Time::FixedTime();
  if (layersVersion_ != PhysicsLayers::Version()) Refilter();
  // Nothing moved and no layer changed since a sync that left everything in step: only the
  // colliders and bodies marked since need work (the runners' queries between steps).
  const uint64_t moves = Transform::WatchedMoves();
  // The counters are read before any work, so a move made during the sync shows up in the
  // comparison at the end.
  const uint64_t layers = SceneObject::LayerChanges();
  const uint64_t tree = Transform::HierarchyVersion();
  const bool quiet = moves == quietMoves_ && layers == quietLayers_ && tree == quietTree_;
  // After a change of parent the colliders' new ancestors are watched too.
  const bool rewatch = !quiet && tree != watchedTree_;
  // Swapped out so that marks set while rebuilding go to a fresh list and are not lost.
  marked_.swap(dirtyColliders_);
  dirtyColliders_.clear();
  if (quiet) {
    // In registration order, as the pass over every collider would meet them.
    std::sort(marked_.begin(), marked_.end(),
              [](Collider* a, Collider* b) { return a->State().sequence < b->State().sequence; });
    marked_.erase(std::unique(marked_.begin(), marked_.end()), marked_.end());
    // An entry may have been dealt with already, so the flags are asked again.
    for (Collider* c : marked_)
      if (c->State().registered && c->State().dirty) RebuildCollider(c);
  } else {
    for (size_t i = 0; i < colliders_.size(); ++i) {
      Collider* c = colliders_[i];
      auto& st = c->State();
      Transform& t = c->GetTransform();
      if (rewatch) t.WatchMoves();
      int layer = c->GetSceneObject()->Layer();
      // A new layer needs a new group and mask, which the rebuild gives the collider's object.
      if (!st.dirty && layer != st.layer) st.dirty = true;
      if (!st.dirty && st.syncedVersion != t.Version()) {
        st.syncedVersion = t.Version();
        // A new owner or scale calls for a new shape or place; a mere move does not.
        if (FoundBody(c) != st.foundBody ||
            glm::any(glm::notEqual(t.LossyScale(), st.builtScale))) {
          st.dirty = true;
        } else if (st.body) {
          // A part on a child object that moved inside the body reshapes the body.
          if (c->GetSceneObject() != st.body->GetSceneObject()) {
            btTransform rel = ObjectFrame(st.body->GetTransform()).inverse() * ColliderFrame(c);
            // The tolerances keep rounding from rebuilding the body at each move. The absolute
            // value is needed because q and -q are the same rotation.
            if (glm::length(ToGlm(rel.getOrigin()) - st.localPosition) > 1e-4f ||
                std::abs(glm::dot(ToGlm(rel.getRotation()), st.localRotation)) < 1 - 1e-6f)
              st.body->State().dirty = true;
          }
        } else {
          // What remains is a static collider or a trigger, whose own object has to follow the
          // transform.
          PushPose(c);
        }
      }
      if (st.dirty) RebuildCollider(c);
    }
  }
  marked_.clear();
  for (Rigidbody* b : bodies_) {
    auto& st = b->State();
    // A rebuild sets layer, pose and version itself, so the checks below would add nothing.
    if (st.dirty) {
      RebuildBody(b);
      continue;
    }
    if (quiet) continue;
    if (rewatch) b->GetTransform().WatchMoves();
    if (st.inWorld && b->GetSceneObject()->Layer() != st.layer) {
      RemoveBodyFromWorld(b);
      AddBodyToWorld(b);
    }
    Transform& t = b->GetTransform();
    // Equal versions mean the pose came from WriteBack or is already in Bullet.
    if (st.writtenVersion == t.Version()) continue;
    // Moved by game code or by a parent: a kinematic body follows, a dynamic one is teleported.
    btTransform frame = BodyFrame(b);
    st.body->setWorldTransform(frame);
    // A kinematic body keeps its old interpolation pose, because Bullet gets its velocity from the
    // gap between the two: 0.1 units in a step of 0.02 s is 5 units per second. A teleported body
    // must not gain speed that way.
    if (!b->IsKinematic()) st.body->setInterpolationWorldTransform(frame);
    world_->updateSingleAabb(st.body.get());
    st.writtenVersion = t.Version();
  }
  for (Joint* j : joints_)
    if (j->State().dirty) RebuildJoint(j);
  anyDirty_ = false;
  if (rewatch) watchedTree_ = tree;
  // A sync that moved something itself (a lifted body) left the versions behind it.
  const bool still = Transform::WatchedMoves() == moves && SceneObject::LayerChanges() == layers &&
                     Transform::HierarchyVersion() == tree;
  // Zeroes make the next sync do the full pass, which picks up what this one moved.
  quietMoves_ = still ? moves : 0;
  quietLayers_ = still ? layers : 0;
  quietTree_ = still ? tree : 0;
  syncing_ = false;
}

// Stepping.

void PhysicsWorld::IntegrateVelocities(float dt) {
  for (Rigidbody* b : bodies_) {
    auto& st = b->State();
    btRigidBody* rb = st.body.get();
    // Forces given to a body that cannot use them are dropped, so they do not pile up and burst
    // out when it turns dynamic.
    if (!st.inWorld || b->IsKinematic()) {
      st.force = st.acceleration = st.torque = st.angularAcceleration = glm::vec3(0);
      continue;
    }
    glm::vec3 v = ToGlm(rb->getLinearVelocity());
    // Force is divided by the mass, whereas acceleration and gravity act alike on all masses.
    glm::vec3 a = st.force * rb->getInvMass() + st.acceleration;
    if (b->UseGravity()) a += gravity;
    // Dividing by 1 + drag * dt slows the body without ever turning it round, however large the
    // drag: speed 10 with drag 2 and dt 0.5 becomes 10 / 2 = 5. Frozen axes are zeroed by the
    // factor.
    v = (v + a * dt) * ToGlm(rb->getLinearFactor()) / (1.0f + b->Drag() * dt);
    glm::vec3 w = ToGlm(rb->getAngularVelocity());
    glm::vec3 alpha =
        ToGlm(rb->getInvInertiaTensorWorld() * ToBt(st.torque)) + st.angularAcceleration;
    w = (w + alpha * dt) * ToGlm(rb->getAngularFactor()) / (1.0f + b->AngularDrag() * dt);
    rb->setLinearVelocity(ToBt(v));
    rb->setAngularVelocity(ToBt(w));
    // Collision calls need the speed before the contact was solved, since afterwards the impact is
    // gone from the velocity.
    st.velocityBeforeSolve = v;
    st.force = st.acceleration = st.torque = st.angularAcceleration = glm::vec3(0);
  }
}

void PhysicsWorld::WriteBack() {
  for (Rigidbody* b : bodies_) {
    auto& st = b->State();
    btRigidBody* rb = st.body.get();
    // A kinematic body follows its transform, so nothing is written back for it.
    if (!st.inWorld || b->IsKinematic()) continue;
    btTransform frame = rb->getWorldTransform();
    // Undoes the offset of BodyFrame to get from Bullet's frame to the object's.
    btTransform objectFrame = frame * st.offset.inverse();
    glm::vec3 p = ToGlm(objectFrame.getOrigin());
    glm::quat q = ToGlm(objectFrame.getRotation());
    if (!Finite(p) || !std::isfinite(q.w) || !std::isfinite(q.x) || !std::isfinite(q.y) ||
        !std::isfinite(q.z) || !Finite(ToGlm(rb->getLinearVelocity()))) {
      // Never let a broken body spread NaNs through contacts: put it back and stop it.
      Log::ErrorF("[Physics] Body of \"{}\" went out of bounds; reset to its last pose",
                  b->GetSceneObject()->Name());
      // The transform has not been written in this step yet, so it still holds the last good pose.
      btTransform last = BodyFrame(b);
      rb->setWorldTransform(last);
      rb->setInterpolationWorldTransform(last);
      rb->setLinearVelocity(btVector3(0, 0, 0));
      rb->setAngularVelocity(btVector3(0, 0, 0));
      continue;
    }
    Transform& t = b->GetTransform();
    t.SetPositionAndRotation(p, q);
    // Taken after the write: the next Sync would otherwise see a move by the game and teleport the
    // body.
    st.writtenVersion = t.Version();
  }
}

void PhysicsWorld::OnPhysicsStep(float dt) {
  // Runs even if nothing is marked, since transforms may have moved, and comes first because the
  // integration needs current masses, factors and inWorld flags.
  Sync();
  IntegrateVelocities(dt);
  // One fixed step of exactly dt: no sub-stepping or interpolation inside Bullet.
  world_->stepSimulation(dt, 0, dt);
  // Only now do the transforms show the solved poses.
  WriteBack();
}

}  // namespace Engine::detail
