#pragma once
#include <string>
#include <string_view>

#include "engine/core/Routine.h"

namespace Engine {

// Scenes by name: assets/Scenes/NAME.json in the prefab format with several roots (references
// between roots start with the root's name). Loading destroys every object not kept across
// loads, builds the scene's objects in one batch (all fields set before any creation call),
// makes it the active scene and raises World::onSceneLoaded with its name.
// A scene that is missing or unreadable is a logged error and nothing is destroyed.
class SceneManager {
 public:
  // Deferred to the end of the current frame, after destruction.
  static void LoadScene(const std::string& name);
  // The same; the task's result is true once the scene is built, false when it was missing.
  static Task<bool> LoadSceneAsync(const std::string& name);
  // At once (boot, tools, tests); false when the scene is missing.
  static bool LoadSceneNow(const std::string& name);
  static bool Exists(const std::string& name);
  // The last scene loaded (empty before the first).
  static const std::string& ActiveSceneName();
  static std::string AssetPathOf(std::string_view name);
};

}  // namespace Engine
