#pragma once
#include <string>

namespace Lumora {

// The program's start: runs the start-up hooks of the first two phases, loads the first scene
// (its game manager and game canvas are created with it), then runs the hooks that need the
// scene. The boot loader's sequence then begins before its first frame. Register every
// module's components and hooks before calling it. False when the scene is missing (logged).
class AppBoot {
 public:
  static constexpr const char* kBootScene = "Boot";
  static bool Boot(const std::string& firstScene = kBootScene);
};

}  // namespace Lumora
