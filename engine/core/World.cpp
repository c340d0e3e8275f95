/*
 * Drives the life of components: creation, enabling, start, per-step calls, disabling and
 * destruction. Activation puts a component in a pending list and a start queue; the next step
 * merges the pending list into one sorted by order and creation number, then splits that into a
 * list per step. Removal only nulls entries, so callbacks can disable or destroy components while
 * a list is walked. Queues are moved out before they run, so work added by a callback lands in a
 * fresh queue. No step call reaches a component before RunStarts has started it.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace Engine {

namespace {
// Creation numbers are handed out once each, so no two components tie: (0, 5) comes before (0, 9),
// and both come before (1, 2).
bool Before(int ao, uint64_t as, int bo, uint64_t bs) {
  return ao < bo || (ao == bo && as < bs);
}

// A throwing callback is logged and the caller carries on; flags set before the call stay set, so
// it is not retried. Exceptions not derived from std::exception pass through.
template <class F>
void Guarded(const char* what, Component* c, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    Log::Error(std::string(what) + " of " + c->Name() + " failed: " + e.what());
  }
}
}  // namespace

World& World::Get() {
  static World w;
  return w;
}

void World::AddRoot(SceneObject* o) {
  if (std::find(roots_.begin(), roots_.end(), o) == roots_.end()) roots_.push_back(o);
}

void World::RemoveRoot(SceneObject* o) {
  roots_.erase(std::remove(roots_.begin(), roots_.end(), o), roots_.end());
}

void World::Created(Component* c) {
  c->seq_ = nextSeq_++;
  if (c->owner_->ActiveInHierarchy()) Activate(c);
}

void World::BeginBatch() {
  ++batchDepth_;
}

void World::EndBatch() {
  if (batchDepth_ == 0 || --batchDepth_ > 0) return;
  // The depth is 0 by now, so components created by these callbacks are activated directly, unless
  // a callback opens a batch of its own, which fills the emptied member.
  auto batch = std::move(batch_);
  batch_.clear();
  std::stable_sort(batch.begin(), batch.end(),
                   [](const Ref<Component>& a, const Ref<Component>& b) {
                     Component* x = a.Get();
                     Component* y = b.Get();
                     // References to deleted components sort to the end and tie with each other,
                     // which keeps this a valid ordering.
                     if (!x || !y) return x != nullptr && y == nullptr;
                     return Before(x->order_, x->seq_, y->order_, y->seq_);
                   });
  for (auto& r : batch)
    if (Component* c = r.Get(); c && !c->destroying_ && c->owner_->ActiveInHierarchy()) Activate(c);
}

void World::Activate(Component* c) {
  if (c->destroying_) return;
  if (batchDepth_ > 0) {
    batch_.emplace_back(c);
    return;
  }
  if (!c->created_) {
    // Set before the call, so an Activate from inside OnCreate does not run it again.
    c->created_ = true;
    Guarded("OnCreate", c, [&] { c->OnCreate(); });
    // OnCreate may have destroyed the component or switched its owner off, and then OnEnable must
    // not follow.
    if (c->destroying_ || !c->owner_->ActiveInHierarchy()) return;
  }
  if (c->enabled_ && !c->enabledState_) {
    c->enabledState_ = true;
    // Listed before OnEnable runs, so a Deactivate from inside OnEnable finds the entry and takes
    // it out again.
    AddToUpdates(c);
    if (!c->started_) startQueue_.emplace_back(c);
    Guarded("OnEnable", c, [&] { c->OnEnable(); });
  }
}

void World::Deactivate(Component* c) {
  // OnDisable pairs with OnEnable: a component that did not get the one does not get the other.
  if (!c->enabledState_) return;
  c->enabledState_ = false;
  RemoveFromUpdates(c);
  Guarded("OnDisable", c, [&] { c->OnDisable(); });
  c->StopAllRoutines();
}

namespace {
// Which per-step calls of a component are the empty defaults: most components (renderers,
// colliders, track pieces) use none of them, and calling them all every step was a sizeable
// part of a race. Compares where the virtual calls land with where they land for a type that
// overrides nothing (a GCC extension); a miss only means an empty call is made.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
#pragma GCC diagnostic ignored "-Wpedantic"
using StepFn = void (*)(Component*);
template <void (Component::*Step)()>
StepFn Target(const Component* c) {
#if defined(__clang__)
  // No such extension (the fuzzing build): never a match, every call is made.
  return reinterpret_cast<StepFn>(reinterpret_cast<uintptr_t>(c));
#else
  // The function is looked up through the component's own type but not called, so casting away
  // const changes nothing.
  return reinterpret_cast<StepFn>(const_cast<Component*>(c)->*Step);
#endif
}
#pragma GCC diagnostic pop

struct NoSteps final : Component {};
// Made before main so that it takes the same instance id in every run.
const NoSteps probe;

uint8_t IdleSteps(const Component* c, uint8_t physicsBit, uint8_t frameBit, uint8_t lateBit,
                  uint8_t beforePhysicsBit) {
  uint8_t idle = 0;
  if (Target<&Component::OnPhysicsStep>(c) == Target<&Component::OnPhysicsStep>(&probe))
    idle |= physicsBit;
  if (Target<&Component::OnFrame>(c) == Target<&Component::OnFrame>(&probe)) idle |= frameBit;
  if (Target<&Component::OnLateFrame>(c) == Target<&Component::OnLateFrame>(&probe))
    idle |= lateBit;
  if (Target<&Component::OnBeforePhysicsStep>(c) == Target<&Component::OnBeforePhysicsStep>(&probe))
    idle |= beforePhysicsBit;
  return idle;
}
}  // namespace

void World::AddToUpdates(Component* c) {
  if (c->inUpdateList_) return;
  c->inUpdateList_ = true;
  // Worked out once per component; kIdleKnown tells a result with no idle step from one not yet
  // computed.
  if (!(c->idleSteps_ & Component::kIdleKnown))
    c->idleSteps_ = IdleSteps(c, Component::kIdlePhysicsStep, Component::kIdleFrame,
                              Component::kIdleLateFrame, Component::kIdleBeforePhysicsStep) |
                    Component::kIdleKnown;
  // Goes to the pending list because a step may be walking the sorted lists; the next
  // ForEachUpdate merges it.
  pendingUpdates_.push_back({c->order_, c->seq_, c, c->idleSteps_});
}

void World::RemoveFromUpdates(Component* c) {
  if (!c->inUpdateList_) return;
  c->inUpdateList_ = false;
  auto find = [&](std::vector<Entry>& v, bool sorted) {
    if (sorted) {
      // Nulled entries keep their order and seq, so the search still works across them. It relies
      // on order_ being unchanged since the entry was added.
      auto it = std::lower_bound(v.begin(), v.end(), c, [](const Entry& e, Component* x) {
        return Before(e.order, e.seq, x->order_, x->seq_);
      });
      if (it != v.end() && it->c == c) {
        it->c = nullptr;
        ++removedCount_;
        return true;
      }
      return false;
    }
    // Newest first: what is created and destroyed within one frame was usually added last.
    for (auto it = v.rbegin(); it != v.rend(); ++it)
      if (it->c == c) {
        it->c = nullptr;
        return true;
      }
    return false;
  };
  if (find(updates_, true)) {
    // The step lists hold their own copies of the pointer, so those must be nulled too. A step the
    // component leaves empty has no entry for it, hence the check.
    for (auto& list : stepLists_) {
      auto it = std::lower_bound(list.begin(), list.end(), c, [](const Entry& e, Component* x) {
        return Before(e.order, e.seq, x->order_, x->seq_);
      });
      if (it != list.end() && it->c == c) it->c = nullptr;
    }
  } else {
    // Also reached by a component disabled and enabled again between two merges: its old entry in
    // updates_ is already null and the live one is pending.
    find(pendingUpdates_, false);
  }
}

void World::MergePending() {
  // With nothing to add, up to 63 nulled entries stay in place and the walk skips them; the 64th
  // causes a rebuild.
  if (pendingUpdates_.empty() && removedCount_ < 64) return;
  auto pending = std::move(pendingUpdates_);
  pendingUpdates_.clear();
  auto less = [](const Entry& a, const Entry& b) { return Before(a.order, a.seq, b.order, b.seq); };
  std::sort(pending.begin(), pending.end(), less);
  std::vector<Entry> merged;
  merged.reserve(updates_.size() + pending.size());
  auto live = [](const Entry& e) { return e.c != nullptr; };
  std::vector<Entry> a;
  a.reserve(updates_.size());
  std::copy_if(updates_.begin(), updates_.end(), std::back_inserter(a), live);
  std::vector<Entry> b;
  std::copy_if(pending.begin(), pending.end(), std::back_inserter(b), live);
  std::merge(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(merged), less);
  updates_.swap(merged);
  removedCount_ = 0;
  // The index is the step number the Run methods pass to ForEachUpdate: 0 physics, 1 frame, 2 late
  // frame, 3 before physics. Both sides must change together.
  const uint8_t idleBits[4] = {Component::kIdlePhysicsStep, Component::kIdleFrame,
                               Component::kIdleLateFrame, Component::kIdleBeforePhysicsStep};
  for (int step = 0; step < 4; ++step) {
    stepLists_[step].clear();
    for (const Entry& e : updates_)
      if (!(e.idle & idleBits[step])) stepLists_[step].push_back(e);
  }
}

template <class F>
void World::ForEachUpdate(int step, F&& f) {
  MergePending();
  const std::vector<Entry>& list = stepLists_[step];
  size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i].c;
    // Skips what was removed during this walk, what has not been started yet and what is being
    // destroyed.
    if (!c || !c->started_ || c->destroying_) continue;
    f(c);
  }
}

void World::RunStarts() {
  if (startQueue_.empty()) return;
  // Components enabled by an OnStart go into the emptied queue and wait for the next call.
  auto queue = std::move(startQueue_);
  startQueue_.clear();
  std::stable_sort(queue.begin(), queue.end(),
                   [](const Ref<Component>& a, const Ref<Component>& b) {
                     Component* x = a.Get();
                     Component* y = b.Get();
                     if (!x || !y) return x != nullptr && y == nullptr;
                     return Before(x->order_, x->seq_, y->order_, y->seq_);
                   });
  for (auto& r : queue) {
    Component* c = r.Get();
    // A component disabled and enabled again before its start is queued twice; started_ drops the
    // second entry.
    if (!c || c->started_ || c->destroying_) continue;
    if (!c->IsActiveAndEnabled()) continue;  // queued again when next enabled
    c->started_ = true;
    Guarded("OnStart", c, [&] { c->OnStart(); });
  }
}

void World::RunPhysicsStep() {
  ForEachUpdate(0, [](Component* c) { Guarded("OnPhysicsStep", c, [&] { c->OnPhysicsStep(); }); });
}
void World::RunBeforePhysicsStep() {
  ForEachUpdate(3, [](Component* c) {
    Guarded("OnBeforePhysicsStep", c, [&] { c->OnBeforePhysicsStep(); });
  });
}
void World::RunFrame() {
  ForEachUpdate(1, [](Component* c) { Guarded("OnFrame", c, [&] { c->OnFrame(); }); });
}
void World::RunLateFrame() {
  ForEachUpdate(2, [](Component* c) { Guarded("OnLateFrame", c, [&] { c->OnLateFrame(); }); });
}

void World::Destroy(Object* target, float delay) {
  if (!target) return;
  // At frame time 10 a delay of 1.5 gives a due time of 11.5, and the first flush at or after that
  // destroys the target. Zero or less marks it at once.
  if (delay > 0)
    delayed_.push_back({Time::FrameTime() + delay, Ref<Object>(target)});
  else
    marked_.emplace_back(target);
}

bool World::IsMarked(const Object* target) const {
  if (!target) return false;
  for (auto& r : marked_)
    if (r.Get() == target) return true;
  return false;
}

void World::DestroyNow(Object* target) {
  if (!target) return;
  if (auto* o = dynamic_cast<SceneObject*>(target))
    DestroyObjectNow(o);
  else if (auto* c = dynamic_cast<Component*>(target))
    DestroyComponentNow(c);
}

void World::CallDestroyRecursive(SceneObject* o) {
  // Goes by index and rereads the size, since OnDestroy may add components and move the array.
  for (size_t i = 0; i < o->components_.size(); ++i) {
    Component* c = o->components_[i].get();
    if (c->destroying_) continue;
    c->destroying_ = true;
    if (c->created_) Guarded("OnDestroy", c, [&] { c->OnDestroy(); });
    c->StopAllRoutines();
  }
  auto children = o->transform_.Children();
  for (Transform* t : children) {
    SceneObject* child = t->GetSceneObject();
    // Set first, so a DestroyObjectNow on the child from one of these callbacks returns at once.
    child->destroying_ = true;
    CallDestroyRecursive(child);
  }
}

void World::DestroyObjectNow(SceneObject* o) {
  if (o->destroying_) return;
  // Deactivation first (disable calls parent-first), then the destroy calls, then deletion.
  o->RefreshActive(false);
  o->destroying_ = true;
  o->activeInHierarchy_ = false;
  CallDestroyRecursive(o);
  if (o->transform_.Parent()) {
    o->transform_.DetachFromParent();
  } else {
    RemoveRoot(o);
  }
  delete o;
}

void World::DestroyComponentNow(Component* c) {
  if (c->destroying_) return;
  Deactivate(c);
  c->destroying_ = true;
  if (c->created_) Guarded("OnDestroy", c, [&] { c->OnDestroy(); });
  c->StopAllRoutines();
  auto& list = c->owner_->components_;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->get() == c) {
      // Taken out of the list before it is deleted, so the destructor does not run during the
      // erase.
      std::unique_ptr<Component> keep = std::move(*it);
      list.erase(it);
      return;  // keep deletes c here
    }
  }
}

void World::FlushDestroyed() {
  double now = Time::FrameTime();
  if (!delayed_.empty()) {
    std::vector<Delayed> still;
    for (auto& d : delayed_) {
      if (!d.target) continue;
      if (d.due <= now)
        marked_.push_back(d.target);
      else
        still.push_back(d);
    }
    delayed_.swap(still);
  }
  // Destroy calls may mark more objects; those go in the same flush.
  for (int round = 0; round < 16 && !marked_.empty(); ++round) {
    // Marks made by these callbacks go into the emptied list and form the next round. After 16
    // rounds the rest waits for the next flush, so endless marking cannot hang the frame.
    auto marked = std::move(marked_);
    marked_.clear();
    for (auto& r : marked)
      if (Object* o = r.Get()) DestroyNow(o);
  }
}

void World::RunEndOfFrameWork() {
  auto work = std::move(endOfFrame_);
  endOfFrame_.clear();
  for (auto& f : work) f();
}

void World::DestroyAllNotKept() {
  // Destroying changes roots_, so the loop runs over a copy. Only a root's own keep flag counts;
  // its children share its fate.
  auto roots = roots_;
  std::vector<Ref<SceneObject>> refs(roots.begin(), roots.end());
  for (auto& r : refs)
    if (SceneObject* o = r.Get(); o && !o->keepAcrossLoads_) DestroyObjectNow(o);
}

void World::Clear() {
  // Objects go first, because their OnDisable and OnDestroy calls still use the lists cleared
  // below.
  auto roots = roots_;
  std::vector<Ref<SceneObject>> refs(roots.begin(), roots.end());
  for (auto& r : refs)
    if (SceneObject* o = r.Get()) DestroyObjectNow(o);
  roots_.clear();
  updates_.clear();
  pendingUpdates_.clear();
  for (auto& list : stepLists_) list.clear();
  startQueue_.clear();
  batch_.clear();
  batchDepth_ = 0;
  delayed_.clear();
  marked_.clear();
  endOfFrame_.clear();
  removedCount_ = 0;
  onSceneLoaded.Clear();
  Routines::Clear();
}

void World::RaisePause(bool paused) {
  // Collected before calling, since callbacks may change the tree. The test is on created_, so
  // disabled components on active objects are told too; an inactive object hides its whole
  // subtree.
  std::vector<Ref<Component>> all;
  std::function<void(SceneObject*)> collect = [&](SceneObject* o) {
    if (!o->ActiveInHierarchy()) return;
    for (auto& c : o->components_)
      if (c->created_ && !c->destroying_) all.emplace_back(c.get());
    for (Transform* t : o->transform_.Children()) collect(t->GetSceneObject());
  };
  for (SceneObject* r : roots_) collect(r);
  for (auto& r : all)
    if (Component* c = r.Get())
      Guarded("OnApplicationPause", c, [&] { c->OnApplicationPause(paused); });
}

void World::RaiseQuit() {
  std::vector<Ref<Component>> all;
  std::function<void(SceneObject*)> collect = [&](SceneObject* o) {
    if (!o->ActiveInHierarchy()) return;
    for (auto& c : o->components_)
      if (c->created_ && !c->destroying_) all.emplace_back(c.get());
    for (Transform* t : o->transform_.Children()) collect(t->GetSceneObject());
  };
  for (SceneObject* r : roots_) collect(r);
  for (auto& r : all)
    if (Component* c = r.Get()) Guarded("OnApplicationQuit", c, [&] { c->OnApplicationQuit(); });
}

size_t World::ObjectCount() const {
  std::function<size_t(SceneObject*)> count = [&](SceneObject* o) {
    size_t n = 1;
    for (Transform* t : o->GetTransform().Children()) n += count(t->GetSceneObject());
    return n;
  };
  size_t n = 0;
  for (SceneObject* r : roots_) n += count(r);
  return n;
}

}  // namespace Engine
