/*
 * Keeps scene objects in a tree and carries changes of active state, layer and parent through it.
 * A new object joins the world's roots; when its transform changes parent, OnParentChanged
 * corrects the root list and the active state. RefreshActive compares the cached
 * activeInHierarchy_ with the parent's state and walks down only where it differs, telling the
 * world about each component on the way.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>
#include <atomic>
#include <functional>

#include "engine/core/World.h"

namespace Engine {

SceneObject::SceneObject(std::string name) : name_(std::move(name)), transform_(this) {}

SceneObject* SceneObject::Create(std::string name, SceneObject* parent) {
  auto* o = new SceneObject(std::move(name));
  World::Get().AddRoot(o);
  // The object is already a root here, so the callback from SetParent sees wasRoot as true and
  // takes it off the root list.
  if (parent) o->transform_.SetParent(&parent->transform_, false);
  return o;
}

SceneObject* SceneObject::Find(std::string_view name) {
  std::function<SceneObject*(SceneObject*)> search = [&](SceneObject* o) -> SceneObject* {
    // An inactive object ends the search of its whole branch, since its descendants are inactive
    // in the hierarchy too.
    if (!o->activeInHierarchy_) return nullptr;
    if (o->name_ == name) return o;
    for (Transform* c : o->transform_.Children())
      if (SceneObject* f = search(c->GetSceneObject())) return f;
    return nullptr;
  };
  for (SceneObject* r : World::Get().Roots())
    if (SceneObject* f = search(r)) return f;
  return nullptr;
}

SceneObject::~SceneObject() {
  // Children go with their parent; by now the world has run their destroy calls.
  auto children = transform_.children_;
  transform_.children_.clear();
  for (Transform* c : children) {
    c->parent_ = nullptr;
    delete c->owner_;
  }
  // Children are gone by now, and components go while the name, tag and transform they may reach
  // through their owner still exist.
  components_.clear();
}

SceneObject* SceneObject::Parent() const {
  return transform_.Parent() ? transform_.Parent()->GetSceneObject() : nullptr;
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  SceneObject* p = Parent();
  RefreshActive(p ? p->activeInHierarchy_ : true);
}

void SceneObject::RefreshActive(bool parentActive) {
  bool now = parentActive && activeSelf_ && !destroying_;
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  World& w = World::Get();
  // By index, with the size read again each time: a component's callback may add another component
  // and move the vector's storage.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (now) w.Activate(c);
    else w.Deactivate(c);
    if (activeInHierarchy_ != now) return;  // a call changed it again; that call finished the walk
  }
  // A copy, because callbacks further down may reparent objects and change the live list.
  auto children = transform_.Children();
  for (Transform* c : children) c->GetSceneObject()->RefreshActive(activeInHierarchy_);
}

namespace {
std::atomic<uint64_t> layerCounter{1};
}  // namespace

uint64_t SceneObject::LayerChanges() {
  return layerCounter.load(std::memory_order_relaxed);
}

void SceneObject::SetLayer(int layer) {
  if (layer == layer_) return;
  layer_ = layer;
  ++layerCounter;
}

void SceneObject::SetLayerRecursively(int layer) {
  SetLayer(layer);
  for (Transform* c : transform_.Children()) c->GetSceneObject()->SetLayerRecursively(layer);
}

bool SceneObject::KeepAcrossLoads() const {
  const SceneObject* o = this;
  while (o->Parent()) o = o->Parent();
  return o->keepAcrossLoads_;
}

void SceneObject::SetKeepAcrossLoads(bool keep) {
  SceneObject* o = this;
  while (o->Parent()) o = o->Parent();
  // The flag sits on the current root, so an object later moved to another tree answers with that
  // root's flag.
  o->keepAcrossLoads_ = keep;
}

Component* SceneObject::AddComponent(std::unique_ptr<Component> c, int executionOrder) {
  Component* raw = c.get();
  AttachComponent(std::move(c), executionOrder);
  return raw;
}

void SceneObject::AttachComponent(std::unique_ptr<Component> c, int executionOrder) {
  Component* raw = c.get();
  // Owner, order and the slot in components_ are set before the world hears of the component.
  raw->owner_ = this;
  raw->order_ = executionOrder;
  components_.push_back(std::move(c));
  World::Get().Created(raw);
}

void SceneObject::OnParentChanged(bool wasRoot) {
  World& w = World::Get();
  bool isRoot = transform_.Parent() == nullptr;
  // A move between two parents touches neither list; only gaining or losing a parent does.
  if (wasRoot && !isRoot) w.RemoveRoot(this);
  if (!wasRoot && isRoot) w.AddRoot(this);
  SceneObject* p = Parent();
  RefreshActive(p ? p->activeInHierarchy_ : true);
}

int SceneObject::RootIndex() const {
  auto& r = World::Get().roots_;
  auto it = std::find(r.begin(), r.end(), this);
  return it == r.end() ? -1 : static_cast<int>(it - r.begin());
}

void SceneObject::SetRootIndex(int index) {
  auto& r = World::Get().roots_;
  auto it = std::find(r.begin(), r.end(), this);
  if (it == r.end()) return;
  r.erase(it);
  // The index counts the roots left after removal: with A, B, C, moving A to 1 gives B, A, C.
  index = std::clamp(index, 0, static_cast<int>(r.size()));
  r.insert(r.begin() + index, this);
}

}  // namespace Engine
