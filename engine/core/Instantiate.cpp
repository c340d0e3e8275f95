/*
 * Clones a scene object with its components and children in two passes. CloneNode first builds the
 * whole tree and notes each source and its copy in a map; CopyFields then carries the fields over,
 * turning references inside the tree into references to the copies. The second pass needs the full
 * map, since a field may point to a node cloned later. Both passes run inside a World batch, so
 * creation calls see finished fields.
 */
#include "engine/core/Instantiate.h"

#include <typeinfo>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Engine {

namespace {

// One visited field of the source, in visiting order.
struct FieldItem {
  enum Kind { Value, Reference, List } kind;
  // Points into the source component, so the source must stay alive and unchanged until the item
  // is applied.
  void* field = nullptr;
  const FieldType* type = nullptr;
  // One entry for a Reference, one per element for a List, none for a Value.
  std::vector<Object*> targets;
};

// First half of a field copy: records what the source's VisitFields reports. Values are kept as
// pointers, while reference targets are read out at once.
class Collector final : public FieldVisitor {
 public:
  std::vector<FieldItem> items;
  void Value(const char*, void* field, const FieldType& type) override {
    items.push_back({FieldItem::Value, field, &type, {}});
  }
  void Reference(const char*, RefSlot& slot) override {
    items.push_back({FieldItem::Reference, nullptr, nullptr, {slot.Get()}});
  }
  void ReferenceList(const char*, size_t& count, const std::function<RefSlot&(size_t)>& at,
                     const std::function<void(size_t)>&) override {
    FieldItem item{FieldItem::List, nullptr, nullptr, {}};
    for (size_t i = 0; i < count; ++i) item.targets.push_back(at(i).Get());
    items.push_back(std::move(item));
  }
};

// Second half: visits the target and takes the recorded items in the same order. Fields are paired
// by position and kind; the name serves only for messages.
class Applier final : public FieldVisitor {
 public:
  Applier(const std::vector<FieldItem>& items, const CloneMap& map, const std::string& owner)
      : items_(items), map_(map), owner_(owner) {}

  void Value(const char* name, void* field, const FieldType& type) override {
    const FieldItem* item = Next(FieldItem::Value, name);
    if (!item) return;
    // The direct copy is used only if both sides share the same FieldType object, which shows that
    // the two pointers refer to the same C++ type. Otherwise the value goes through JSON, and a
    // failure there is logged and costs just this field.
    if (type.copy && item->type == &type) {
      type.copy(field, item->field);
      return;
    }
    try {
      nlohmann::json j;
      item->type->write(item->field, j);
      type.read(field, j);
    } catch (const std::exception& e) {
      Log::ErrorF("Cloning {}: field {} not copied: {}", owner_, name, e.what());
    }
  }
  void Reference(const char* name, RefSlot& slot) override {
    const FieldItem* item = Next(FieldItem::Reference, name);
    if (item) slot.Set(Remap(item->targets[0]));
  }
  void ReferenceList(const char* name, size_t& count, const std::function<RefSlot&(size_t)>& at,
                     const std::function<void(size_t)>& resize) override {
    const FieldItem* item = Next(FieldItem::List, name);
    if (!item) return;
    // The list gets its final size first, so that at(i) is valid for each index below.
    resize(item->targets.size());
    count = item->targets.size();
    for (size_t i = 0; i < item->targets.size(); ++i) at(i).Set(Remap(item->targets[i]));
  }

 private:
  const FieldItem* Next(FieldItem::Kind kind, const char* name) {
    // On a mismatch the index stays put, so the waiting item can still match a later field of its
    // kind. The error is logged once per component.
    if (index_ >= items_.size() || items_[index_].kind != kind) {
      if (!warned_) Log::ErrorF("Cloning {}: field lists differ at {}", owner_, name);
      warned_ = true;
      return nullptr;
    }
    return &items_[index_++];
  }
  Object* Remap(Object* target) const {
    if (!target) return nullptr;
    auto it = map_.find(target);
    // A target outside the cloned tree is kept as it is: a copied door refers to its own copied
    // handle but to the same shared manager object.
    return it == map_.end() ? target : it->second;
  }
  const std::vector<FieldItem>& items_;
  const CloneMap& map_;
  const std::string& owner_;
  size_t index_ = 0;
  bool warned_ = false;
};

struct Pair {
  Component* source;
  Component* copy;
};

// Recursive and parent-first. Fields are left at their defaults; pairs collects the components for
// the later field pass.
SceneObject* CloneNode(SceneObject* src, SceneObject* parent, CloneMap& map,
                       std::vector<Pair>& pairs) {
  SceneObject* o = SceneObject::Create(src->Name());
  // Inactive before any component arrives, so nothing of an inactive source wakes up.
  o->SetActive(src->ActiveSelf());
  o->SetLayer(src->Layer());
  o->SetTag(src->Tag());
  o->SetHidden(src->Hidden());
  const Transform& st = src->GetTransform();
  Transform& t = o->GetTransform();
  t.SetLocalPosition(st.LocalPosition());
  t.SetLocalRotation(st.LocalRotation());
  t.SetLocalScale(st.LocalScale());
  // Attached before its components are added, so they arrive on a node already in its place in the
  // hierarchy. The root is passed no parent here; Instantiate attaches it.
  if (parent) t.SetParent(&parent->GetTransform(), false);
  map[src] = o;
  for (const auto& c : src->Components()) {
    if (c->IsDestroying()) continue;
    const ComponentRegistry::Info* info = ComponentRegistry::Find(std::type_index(typeid(*c)));
    if (!info) {
      Log::ErrorF("Cloning {}: component type {} is not registered", src->Name(),
                  typeid(*c).name());
      continue;
    }
    // Takes the order from the source component rather than from the registry, so an instance with
    // a different order keeps it.
    Component* copy = o->AddComponent(info->make(), c->ExecutionOrder());
    copy->SetEnabled(c->Enabled());
    map[c.get()] = copy;
    pairs.push_back({c.get(), copy});
  }
  for (Transform* child : st.Children()) {
    if (child->GetSceneObject()->IsDestroying()) continue;
    CloneNode(child->GetSceneObject(), o, map, pairs);
  }
  return o;
}

}  // namespace

// The source is visited completely before the target is touched. Both should be of the same type,
// or their field lists will not line up.
void CopyFields(Component& source, Component& target, const CloneMap& map) {
  Collector collect;
  source.VisitFields(collect);
  Applier apply(collect.items, map, source.Name());
  target.VisitFields(apply);
}

SceneObject* Instantiate(SceneObject* source, SceneObject* parent, bool worldPositionStays,
                         CloneMap* outMap) {
  if (!source || source->IsDestroying()) return nullptr;
  CloneMap localMap;
  // A caller's map is not cleared: entries already in it take part in the remapping, and
  // afterwards it also holds this clone's pairs.
  CloneMap& map = outMap ? *outMap : localMap;
  std::vector<Pair> pairs;
  World& world = World::Get();
  world.BeginBatch();
  SceneObject* copy = nullptr;
  try {
    copy = CloneNode(source, nullptr, map, pairs);
    // Placement before the batch closes: under an inactive parent nothing gets created.
    Transform& t = copy->GetTransform();
    const Transform& st = source->GetTransform();
    // CloneNode has copied the local pose, which is right under a new parent when the world pose
    // need not stay. Otherwise the world pose is written while the copy has no parent. For a
    // source at local x 1 under a parent at x 10, unrotated and unscaled, the copy is placed at x
    // 11; without worldPositionStays, under a new parent at x 5, it lands at 6.
    if (!parent || worldPositionStays) {
      t.SetLocalPosition(st.Position());
      t.SetLocalRotation(st.Rotation());
      t.SetLocalScale(st.LossyScale());
    }
    if (parent) t.SetParent(&parent->GetTransform(), worldPositionStays);
    for (const Pair& p : pairs) CopyFields(*p.source, *p.copy, map);
  } catch (...) {
    // The batch must be closed on this path too, or its BeginBatch would stay unmatched.
    world.EndBatch();
    throw;
  }
  world.EndBatch();
  return copy;
}

SceneObject* Instantiate(SceneObject* source, const glm::vec3& position, const glm::quat& rotation,
                         SceneObject* parent) {
  if (!source) return nullptr;
  // Placed before the creation calls run, so they already see the pose.
  World& world = World::Get();
  // This outer batch encloses the one the inner call opens and closes, leaving time to set the
  // pose.
  world.BeginBatch();
  // Only position and rotation are replaced afterwards. The scale is the source's local scale
  // under a parent, and its world scale without one.
  SceneObject* copy = Instantiate(source, parent, false, nullptr);
  if (copy) copy->GetTransform().SetPositionAndRotation(position, rotation);
  world.EndBatch();
  return copy;
}

}  // namespace Engine
