#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/SceneObject.h"

namespace Engine {

struct AssetFile;
template <class T>
struct AssetLoader;

// A template of scene objects: a JSON tree that Instantiate builds into live objects (the
// format is in engine/assets/README.md). Building runs in one batch: every field is set and
// every reference inside the tree resolved before the first creation call.
// Bad parts are logged and skipped (an unknown component type, a field of the wrong type, a
// reference to nothing); the rest loads.
class Prefab {
 public:
  std::string name;  // the asset path
  // The root objects' descriptions (one for a prefab, any number for a scene).
  std::vector<nlohmann::json> roots;

  // From a prefab file: one object, {"roots": [...]} or a list of objects.
  static std::shared_ptr<Prefab> FromJson(const nlohmann::json& j, std::string& error);
  // Writes a live tree in the same format (references inside it become paths).
  static nlohmann::json Serialize(SceneObject* root);

  // Builds the first root under parent: worldPositionStays keeps the authored pose as a world
  // pose, otherwise it is the local pose under parent. Returns none when there is no root.
  SceneObject* Instantiate(SceneObject* parent = nullptr, bool worldPositionStays = false) const;
  SceneObject* Instantiate(const glm::vec3& position, const glm::quat& rotation,
                           SceneObject* parent = nullptr) const;
  // Builds every root (scenes), in order.
  std::vector<SceneObject*> InstantiateAll(SceneObject* parent = nullptr) const;

  // Layer names in prefabs ("layer": "Floor") are resolved through this hook (the physics
  // module installs its layer table); it returns -1 for an unknown name.
  static void SetLayerResolver(std::function<int(std::string_view)> resolver);
  static int ResolveLayer(std::string_view layerName);
};

// Builds a prefab and returns the component of type T on its root (none when absent).
template <class T>
T* Instantiate(const Prefab& prefab, SceneObject* parent = nullptr,
               bool worldPositionStays = false) {
  SceneObject* o = prefab.Instantiate(parent, worldPositionStays);
  return o ? o->GetComponent<T>() : nullptr;
}

template <>
struct AssetLoader<Prefab> {
  static std::vector<std::string> Extensions();
  static std::shared_ptr<Prefab> Decode(const AssetFile& file, std::string& error);
};

}  // namespace Engine
