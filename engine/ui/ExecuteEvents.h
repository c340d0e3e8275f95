#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace Engine::UI {

// Finding and calling pointer event handlers on scene objects.
class ExecuteEvents {
 public:
  // The handlers of type H on one object (active and enabled components only).
  template <class H>
  static std::vector<H*> HandlersOn(SceneObject* o) {
    std::vector<H*> out;
    if (!o || !o->ActiveInHierarchy()) return out;
    for (auto& c : o->Components())
      if (auto* h = dynamic_cast<H*>(c.get()); h && !c->IsDestroying() && c->Enabled())
        out.push_back(h);
    return out;
  }
  // Calls f on every H of the object; true when there was one.
  template <class H, class F>
  static bool Execute(SceneObject* o, F&& f) {
    auto handlers = HandlersOn<H>(o);
    for (H* h : handlers) f(*h);
    return !handlers.empty();
  }
  // The first object from o upwards with an H.
  template <class H>
  static SceneObject* GetEventHandler(SceneObject* o) {
    for (; o; o = o->Parent())
      if (!HandlersOn<H>(o).empty()) return o;
    return nullptr;
  }
  // Calls f on the first object from o upwards with an H; that object, or none.
  template <class H, class F>
  static SceneObject* ExecuteHierarchy(SceneObject* o, F&& f) {
    SceneObject* target = GetEventHandler<H>(o);
    if (target) Execute<H>(target, f);
    return target;
  }
};

}  // namespace Engine::UI
