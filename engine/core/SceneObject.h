#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace Engine {

class World;

// A node of the scene graph: a name, an active flag, a layer, a transform and components.
// Scene objects are owned by the world (roots) and by their parents (children).
class SceneObject : public Object {
 public:
  // Creates an object at the root of the scene, or under parent keeping local values at zero.
  static SceneObject* Create(std::string name = "SceneObject", SceneObject* parent = nullptr);
  // The first active object with this name, searching roots and then depth-first.
  static SceneObject* Find(std::string_view name);

  ~SceneObject() override;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  Transform& GetTransform() { return transform_; }
  const Transform& GetTransform() const { return transform_; }
  SceneObject* Parent() const;

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  int Layer() const { return layer_; }
  void SetLayer(int layer);
  // Bumped whenever any object's layer changes: lets physics skip comparing every layer.
  static uint64_t LayerChanges();
  void SetLayerRecursively(int layer);
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }

  // Kept across scene loads (applies to the whole tree of the root it belongs to).
  bool KeepAcrossLoads() const;
  void SetKeepAcrossLoads(bool keep);
  // Hidden objects are left out of listings (the console's hierarchy view).
  bool Hidden() const { return hidden_; }
  void SetHidden(bool hidden) { hidden_ = hidden; }

  // Marked for destruction at the end of the frame (or already being destroyed).
  bool IsDestroying() const { return destroying_; }

  template <class T, class... A>
  T* AddComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = c.get();
    AttachComponent(std::move(c), ExecutionOrderOf<T>());
    return raw;
  }
  // Adds a component made elsewhere (the registry's factories).
  Component* AddComponent(std::unique_ptr<Component> c, int executionOrder);

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) out.push_back(t);
    return out;
  }
  // Self first, then descendants depth-first; inactive objects only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_.Children())
      if (T* t = child->GetSceneObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  // Self first, then ancestors.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const {
    for (const SceneObject* o = this; o; o = o->Parent()) {
      if (!includeInactive && !o->activeInHierarchy_) continue;
      if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  // Index among the scene's roots (for sibling order of root objects).
  int RootIndex() const;
  void SetRootIndex(int index);

 private:
  friend class Transform;
  friend class World;
  friend class Component;
  explicit SceneObject(std::string name);

  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) out.push_back(t);
    for (Transform* child : transform_.Children())
      child->GetSceneObject()->CollectInChildren<T>(out, includeInactive);
  }
  void AttachComponent(std::unique_ptr<Component> c, int executionOrder);
  void OnParentChanged(bool wasRoot);
  void RefreshActive(bool parentActive);

  std::string name_;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  std::string tag_;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool keepAcrossLoads_ = false;
  bool hidden_ = false;
  bool destroying_ = false;
};

}  // namespace Engine

namespace Engine {
template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return owner_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return owner_->GetComponentInParent<T>(includeInactive);
}
template <class T>
Object* RefSlotOf<T>::FindOn(Object* sceneObject) const {
  auto* so = dynamic_cast<SceneObject*>(sceneObject);
  if (!so) return nullptr;
  if constexpr (std::is_same_v<T, SceneObject>) return so;
  else if constexpr (std::is_base_of_v<Component, T>) return so->GetComponent<T>();
  else return nullptr;
}

// Asked for on every physics step by every collider and runner: no call.
inline Transform& Component::GetTransform() const {
  return owner_->GetTransform();
}
}  // namespace Engine
