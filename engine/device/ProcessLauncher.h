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
  // A quiet child writes its standard output and error to /dev/null.
  static pid_t Spawn(const std::vector<std::string>& argv, std::string* error = nullptr,
                     bool quiet = false);
  // Starts the program quietly (a helper such as the link opener chatters on the game's own
  // stderr otherwise) and reaps it in the background when it ends; a failing exit becomes one
  // information line of the log.
  static bool SpawnDetached(const std::vector<std::string>& argv, std::string* error = nullptr);
};

}  // namespace Engine
