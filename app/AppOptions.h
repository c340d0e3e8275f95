#pragma once
#include <string>
#include <vector>

#include "engine/core/RunOptions.h"

namespace App {

// The exit code of a command-line mistake (the common convention).
constexpr int kUsageExitCode = 2;

// Parses the command line into the run's options. Returns an exit code when the program should
// stop at once (0 after --help or --version, kUsageExitCode with a hint on standard error for a
// bad flag or value), or -1 to go on.
int ParseOptions(int argc, char** argv, Engine::RunOptions& out);

// --debug-mode on|off: testers switch the developer console on or off for this and later runs
// (it is a stored setting of the services); -1 when the flag is absent.
int DebugModeRequest();

}  // namespace App
