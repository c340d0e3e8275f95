/*
 * Replaces the world's contents with a scene prefab found by name. The two deferred loads queue a
 * callback on the World that ends in LoadSceneNow, which does the work and reports success. The
 * active name lives in one function-local string, changed only once the prefab has loaded.
 */
#include "engine/assets/SceneManager.h"

#include "engine/assets/AssetStore.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Engine {

namespace {
std::string& Active() {
  static std::string name;
  return name;
}
}  // namespace

std::string SceneManager::AssetPathOf(std::string_view name) {
  return "Scenes/" + std::string(name);
}

bool SceneManager::Exists(const std::string& name) {
  return !name.empty() && AssetStore::Exists<Prefab>(AssetPathOf(name));
}

void SceneManager::LoadScene(const std::string& name) {
  World::Get().AtEndOfFrame([name] { LoadSceneNow(name); });
}

Task<bool> SceneManager::LoadSceneAsync(const std::string& name) {
  TaskSource<bool> source;
  World::Get().AtEndOfFrame([source, name]() mutable { source.SetResult(LoadSceneNow(name)); });
  return source.GetTask();
}

bool SceneManager::LoadSceneNow(const std::string& name) {
  std::shared_ptr<Prefab> scene =
      name.empty() ? nullptr : AssetStore::Load<Prefab>(AssetPathOf(name));
  if (!scene) {
    Log::ErrorF("Scene '{}' could not be loaded", name);
    return false;
  }
  World& world = World::Get();
  world.DestroyAllNotKept();
  // Set before instantiation, so creation code that asks for the active scene already gets the new
  // name.
  Active() = name;
  scene->InstantiateAll();
  // A standard exception from a handler is logged here; the scene is already built, so the load
  // still counts as successful.
  try {
    world.onSceneLoaded.Invoke(name);
  } catch (const std::exception& e) {
    Log::ErrorF("A scene-loaded handler failed: {}", e.what());
  }
  return true;
}

const std::string& SceneManager::ActiveSceneName() {
  return Active();
}

}  // namespace Engine
