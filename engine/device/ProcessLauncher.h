#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

namespace Engine {

// Starts programs with an argument vector (posix_spawn, looked up in PATH): no shell ever sees
// the arguments, so nothing in them is interpreted.
class ProcessLauncher {
 public:
  // The child's id, or -1 when it could not start (*error says why). The caller reaps it.
  static pid_t Spawn(const std::vector<std::string>& argv, std::string* error = nullptr);
  // Starts the program and reaps it in the background when it ends.
  static bool SpawnDetached(const std::vector<std::string>& argv, std::string* error = nullptr);
};

}  // namespace Engine
