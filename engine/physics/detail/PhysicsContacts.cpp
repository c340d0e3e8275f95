// Trigger and contact calls after each step: which collider pairs touch, compared with the step
// before.
#include "engine/physics/detail/PhysicsWorld.h"

#include <algorithm>
#include <deque>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"

namespace Engine::detail {

namespace {

constexpr float kTriggerEnter = 0.0f;    // overlap for real
constexpr float kTriggerKeep = 0.01f;    // a little slack so grazing does not flicker
constexpr float kContactEnter = 0.005f;  // solid contacts: touching within resting jitter

template <class F>
void Guard(const char* what, Component* c, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    Log::ErrorF("[Physics] {} of {} failed: {}", what, c->Name(), e.what());
  }
}

}  // namespace

void PhysicsWorld::ExitPairsOf(Collider* c, bool now) {
  if (!now) {
    // Current overlaps of a collider that goes away end at the next step.
    std::vector<Pair> keep;
    for (auto& p : pairs_) {
      if (p.a.Get() == c || p.b.Get() == c) {
        if (p.trigger && p.announced) pendingExits_.push_back(p);
      } else {
        keep.push_back(p);
      }
    }
    pairs_.swap(keep);
    return;
  }
  // Destroyed: the side that stays hears of it at once, while the collider still exists.
  std::vector<Pair> due;
  std::vector<Pair> keep;
  for (auto& p : pendingExits_) (p.a.Get() == c || p.b.Get() == c ? due : keep).push_back(p);
  pendingExits_.swap(keep);
  for (auto& p : due) Deliver(p, 2);
}

namespace {
// Gone for calls: destroyed, being destroyed or marked for it at the end of the frame (itself
// or an object above it).
bool ObjectGone(const SceneObject* o) {
  for (; o; o = o->Parent())
    if (o->IsDestroying() || World::Get().IsMarked(o)) return true;
  return false;
}
bool ComponentGone(const Component* c) {
  return c->IsDestroying() || World::Get().IsMarked(c) || ObjectGone(c->GetSceneObject());
}

// Calls call(component) on the enabled components of self's object and, when it differs, of
// self's body object. Stops as soon as the other side is gone (unless it is an exit, which is
// about the other side going).
// The components' list for each depth of calls (a call may deliver others, as a destroyed
// collider's exits do), kept so that the calls of every step allocate nothing once warm.
class ReceiverList {
 public:
  ReceiverList() {
    if (depth_ == lists_.size()) lists_.emplace_back();
    list_ = &lists_[depth_++];
  }
  ~ReceiverList() {
    list_->clear();
    --depth_;
  }
  std::vector<Ref<Component>>& operator*() { return *list_; }

 private:
  static inline std::deque<std::vector<Ref<Component>>> lists_;  // stable when it grows
  static inline size_t depth_ = 0;
  std::vector<Ref<Component>>* list_;
};

template <class F>
void CallReceivers(Collider* self, Collider* other, bool exit, F&& call) {
  SceneObject* objects[2] = {self->GetSceneObject(), nullptr};
  Rigidbody* body = self->State().body ? self->State().body : self->State().owner.body;
  if (body && body->GetSceneObject() != objects[0]) objects[1] = body->GetSceneObject();
  Ref<Collider> otherRef(other);
  for (SceneObject* o : objects) {
    if (!o || ObjectGone(o)) continue;
    ReceiverList list;
    std::vector<Ref<Component>>& comps = *list;
    for (auto& comp : o->Components()) comps.emplace_back(comp.get());
    Ref<SceneObject> oref(o);
    for (auto& r : comps) {
      Component* comp = r.Get();
      if (!comp || !oref || ObjectGone(oref.Get()) || !otherRef) return;
      if (!exit && ComponentGone(other)) return;
      if (ComponentGone(comp) || !comp->IsActiveAndEnabled()) continue;
      call(comp);
    }
  }
}
}  // namespace

void PhysicsWorld::Deliver(const Pair& p, int kind) {
  Collider* a = p.a.Get();
  Collider* b = p.b.Get();
  if (!a || !b) return;
  auto side = [kind](Collider* self, Collider* other) {
    CallReceivers(self, other, kind == 2, [&](Component* comp) {
      if (kind == 0)
        Guard("OnTriggerEnter", comp, [&] { comp->OnTriggerEnter(other); });
      else if (kind == 1)
        Guard("OnTriggerStay", comp, [&] { comp->OnTriggerStay(other); });
      else
        Guard("OnTriggerExit", comp, [&] { comp->OnTriggerExit(other); });
    });
  };
  side(a, b);
  if (!p.a || !p.b) return;
  side(b, a);
}

void PhysicsWorld::DeliverCollision(const Pair& p, const std::vector<ContactPoint>& points) {
  auto side = [&](Collider* self, Collider* other, float sign) {
    Collision col;
    col.collider = other;
    col.rigidbody = other->AttachedRigidbody();
    col.sceneObject = other->GetSceneObject();
    col.relativeVelocity = p.approach * sign;
    for (auto cp : points) {
      cp.normal *= sign;
      col.contacts.push_back(cp);
    }
    CallReceivers(self, other, false, [&](Component* comp) {
      Guard("OnCollisionEnter", comp, [&] { comp->OnCollisionEnter(col); });
    });
  };
  Collider* a = p.a.Get();
  Collider* b = p.b.Get();
  if (!a || !b) return;
  side(a, b, 1.0f);
  a = p.a.Get();
  b = p.b.Get();
  if (!a || !b) return;
  side(b, a, -1.0f);
}

void PhysicsWorld::OnAfterPhysicsStep() {
  seenCount_ = 0;
  seenIndex_.clear();
  int n = dispatcher_->getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    int count = m->getNumContacts();
    if (count == 0) continue;
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    if (!o0->getUserPointer() || !o1->getUserPointer()) continue;
    for (int k = 0; k < count; ++k) {
      const btManifoldPoint& pt = m->getContactPoint(k);
      Collider* c0 = ColliderOf(o0, pt.m_index0);
      Collider* c1 = ColliderOf(o1, pt.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      bool swap = c1->GetInstanceId() < c0->GetInstanceId();
      Collider* a = swap ? c1 : c0;
      Collider* b = swap ? c0 : c1;
      SeenPair* s = nullptr;
      const uint64_t ia = a->GetInstanceId(), ib = b->GetInstanceId();
      if (seenCount_ > 0 && seen_[seenCount_ - 1].pair.idA == ia &&
          seen_[seenCount_ - 1].pair.idB == ib) {
        s = &seen_[seenCount_ - 1];
      } else if (auto it = seenIndex_.find(PairKey{ia, ib}); it != seenIndex_.end()) {
        s = &seen_[it->second];
      }
      if (!s) {
        seenIndex_.emplace(PairKey{ia, ib}, seenCount_);
        if (seenCount_ == seen_.size()) seen_.emplace_back();
        s = &seen_[seenCount_++];
        s->points.clear();
        s->pair = Pair{};
        s->pair.idA = a->GetInstanceId();
        s->pair.idB = b->GetInstanceId();
        s->pair.a = a;
        s->pair.b = b;
        s->pair.trigger = a->IsTrigger() || b->IsTrigger();
        s->pair.separation = pt.getDistance();
      }
      s->pair.separation = std::min(s->pair.separation, pt.getDistance());
      if (!s->pair.trigger) {
        // normalWorldOnB points from body1 toward body0.
        glm::vec3 normal = ToGlm(pt.m_normalWorldOnB) * (swap ? -1.0f : 1.0f);
        s->points.push_back({ToGlm(pt.getPositionWorldOnB()), normal, pt.getDistance()});
      }
    }
  }
  const auto seenEnd = seen_.begin() + static_cast<std::ptrdiff_t>(seenCount_);
  std::sort(seen_.begin(), seenEnd,
            [](const SeenPair& x, const SeenPair& y) { return x.pair < y.pair; });

  // Bullet solves solids a little before they touch, so the speed of the impact is taken when
  // the pair first comes within the contact margin.
  auto approach = [](Collider* a, Collider* b) {
    auto before = [](Rigidbody* r) {
      if (!r) return glm::vec3(0);
      return r->IsKinematic() ? r->Velocity() : r->State().velocityBeforeSolve;
    };
    return before(b->AttachedRigidbody()) - before(a->AttachedRigidbody());
  };
  std::vector<Pair> nearNow;
  size_t nearIndex = 0;
  auto nearSeen = [&](const Pair& p) -> const Pair* {
    while (nearIndex < near_.size() && near_[nearIndex] < p) ++nearIndex;
    return nearIndex < near_.size() && near_[nearIndex].Same(p) ? &near_[nearIndex] : nullptr;
  };

  std::vector<Pair>& now = pairsNext_;
  now.clear();
  std::vector<SeenPair*> entered;
  std::vector<Pair> stayed;
  size_t j = 0;
  for (auto it = seen_.begin(); it != seenEnd; ++it) {
    SeenPair& s = *it;
    while (j < pairs_.size() && pairs_[j] < s.pair) ++j;
    bool was = j < pairs_.size() && pairs_[j].Same(s.pair);
    float limit =
        s.pair.trigger ? (was ? kTriggerKeep : kTriggerEnter) : (was ? 1e30f : kContactEnter);
    if (!s.pair.trigger && !was) {
      const Pair* before = nearSeen(s.pair);
      s.pair.approach = before ? before->approach : approach(s.pair.a.Get(), s.pair.b.Get());
    }
    if (s.pair.separation > limit) {
      if (!s.pair.trigger && !was) nearNow.push_back(s.pair);
      continue;
    }
    now.push_back(s.pair);
    now.back().announced = was && pairs_[j].announced;
    if (!was)
      entered.push_back(&s);
    else if (s.pair.trigger)
      stayed.push_back(s.pair);
  }
  std::vector<Pair> exited;
  {
    size_t k = 0;
    for (auto& p : pairs_) {
      while (k < now.size() && now[k] < p) ++k;
      if (!(k < now.size() && now[k].Same(p)) && p.trigger && p.announced) exited.push_back(p);
    }
  }
  pairs_.swap(now);
  now.clear();
  near_ = std::move(nearNow);

  auto queued = std::move(pendingExits_);
  pendingExits_.clear();
  for (auto& p : queued) Deliver(p, 2);
  for (auto& p : exited) Deliver(p, 2);
  for (SeenPair* s : entered) {
    // Announced before the calls: a side destroyed inside them still owes the other an exit.
    auto it = std::lower_bound(pairs_.begin(), pairs_.end(), s->pair);
    if (it == pairs_.end() || !it->Same(s->pair) || !s->pair.a || !s->pair.b) continue;
    it->announced = true;
    if (s->pair.trigger)
      Deliver(s->pair, 0);
    else
      DeliverCollision(s->pair, s->points);
  }
  for (auto& p : stayed) {
    auto it = std::lower_bound(pairs_.begin(), pairs_.end(), p);
    if (it != pairs_.end() && it->Same(p)) Deliver(p, 1);
  }
}

}  // namespace Engine::detail
