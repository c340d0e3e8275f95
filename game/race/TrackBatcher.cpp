#include "game/race/TrackBatcher.h"

#include <functional>
#include <string>
#include <unordered_set>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PictureWork.h"
#include "engine/render/StaticBatch.h"
#include "game/race/Road.h"

namespace Zel {

namespace {

// What a still part may carry: its look, its static colliders and the section's chaining.
bool Inert(Engine::Component& c) {
  return dynamic_cast<Engine::MeshFilter*>(&c) || dynamic_cast<Engine::MeshRenderer*>(&c) ||
         dynamic_cast<Engine::Collider*>(&c) || dynamic_cast<Road*>(&c);
}

bool InertObject(const Engine::SceneObject& o) {
  for (const auto& c : o.Components())
    if (!Inert(*c)) return false;
  return true;
}

// Every object a component's fields point at (a component target counts as its object).
class ReferenceCollector : public Engine::FieldVisitor {
 public:
  explicit ReferenceCollector(std::unordered_set<const Engine::SceneObject*>& out) : out_(out) {}
  void Value(const char*, void*, const Engine::FieldType&) override {}
  void Reference(const char*, Engine::RefSlot& slot) override { Add(slot.Get()); }
  void ReferenceList(const char*, size_t& count, const std::function<Engine::RefSlot&(size_t)>& at,
                     const std::function<void(size_t)>&) override {
    for (size_t i = 0; i < count; ++i) Add(at(i).Get());
  }

 private:
  void Add(Engine::Object* target) {
    if (auto* o = dynamic_cast<Engine::SceneObject*>(target))
      out_.insert(o);
    else if (auto* c = dynamic_cast<Engine::Component*>(target))
      out_.insert(c->GetSceneObject());
  }
  std::unordered_set<const Engine::SceneObject*>& out_;
};

// Objects that the race's behaviours refer to: they may move or hide them.
void CollectReferenced(Engine::SceneObject& o, ReferenceCollector& collector) {
  for (const auto& c : o.Components())
    if (!Inert(*c)) c->VisitFields(collector);
  for (Engine::Transform* child : o.GetTransform().Children())
    CollectReferenced(*child->GetSceneObject(), collector);
}

// The still renderers of a section: below inert, unreferenced, active objects only (an
// inactive part may be shown later by something that reacts).
void CollectStill(Engine::SceneObject& o,
                  const std::unordered_set<const Engine::SceneObject*>& referenced,
                  std::vector<Engine::MeshRenderer*>& out) {
  if (!o.ActiveInHierarchy() || referenced.contains(&o) || !InertObject(o)) return;
  if (auto* r = o.GetComponent<Engine::MeshRenderer>()) out.push_back(r);
  for (Engine::Transform* child : o.GetTransform().Children())
    CollectStill(*child->GetSceneObject(), referenced, out);
}

}  // namespace

std::vector<Engine::StaticBatch*> TrackBatcher::Batch(Engine::SceneObject* root,
                                                      float stretchLength) {
  std::vector<Engine::StaticBatch*> made;
  if (!root) return made;
  std::unordered_set<const Engine::SceneObject*> referenced;
  ReferenceCollector collector(referenced);
  CollectReferenced(*root, collector);

  std::vector<Engine::MeshRenderer*> stretch;
  float stretchStart = 0;
  bool open = false;
  int stretches = 0;
  auto flush = [&] {
    auto batches =
        Engine::StaticBatch::Combine(stretch, root, "Track stretch " + std::to_string(stretches));
    made.insert(made.end(), batches.begin(), batches.end());
    stretch.clear();
    open = false;
    ++stretches;
  };
  // Sections in laying order, each starting where the one before ended (a copy: the batches
  // join the same parent).
  const std::vector<Engine::Transform*> children = root->GetTransform().Children();
  for (Engine::Transform* child : children) {
    Engine::SceneObject& section = *child->GetSceneObject();
    if (!section.GetComponent<Road>()) continue;
    const float z = section.GetTransform().Position().z;
    if (open && z - stretchStart >= stretchLength) flush();
    if (!open) stretchStart = z;
    open = true;
    CollectStill(section, referenced, stretch);
  }
  if (open) flush();
  return made;
}

void TrackBatcher::BatchIfDrawn(Engine::SceneObject* root) {
  if (Engine::PictureWork::Wanted()) Batch(root);
}

}  // namespace Zel
