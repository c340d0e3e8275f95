#pragma once
#include <map>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/SceneObject.h"

namespace Engine {

class Object;

// Source-to-copy pairs of one clone (objects and components), for remapping references.
using CloneMap = std::map<const Object*, Object*>;

// Copies a live object tree: objects with their name (no suffix), active flag, layer, tag,
// hidden flag and local pose, every registered component with its enabled flag and its field
// list, and all children. References that point inside the source tree are remapped to the
// copy; references to anything else are kept. The copy's creation calls run after all its
// fields are set, in execution order.
//
// Placement: with no parent the copy is a root with the source's world pose; under a parent,
// worldPositionStays keeps the source's world pose, otherwise its local values.
// Components of unregistered types are skipped with a logged error. Being kept across scene
// loads is not copied.
SceneObject* Instantiate(SceneObject* source, SceneObject* parent = nullptr,
                         bool worldPositionStays = false, CloneMap* map = nullptr);
// The same, placed at a world pose.
SceneObject* Instantiate(SceneObject* source, const glm::vec3& position, const glm::quat& rotation,
                         SceneObject* parent = nullptr);
// Clones a component's whole object and returns the matching component of the copy.
template <class T>
T* Instantiate(T* source, SceneObject* parent = nullptr, bool worldPositionStays = false) {
  static_assert(std::is_base_of_v<Component, T>);
  if (!source) return nullptr;
  CloneMap map;
  if (!Instantiate(source->GetSceneObject(), parent, worldPositionStays, &map)) return nullptr;
  auto it = map.find(source);
  return it == map.end() ? nullptr : dynamic_cast<T*>(it->second);
}

// Copies the field list of one component into another of the same type, remapping references
// through map (targets not in it are kept).
void CopyFields(Component& source, Component& target, const CloneMap& map);

}  // namespace Engine
