#pragma once
#include <functional>
#include <string>

namespace Lumora {

// The engine's three start-up phases. Services register their start-up work here (from their
// module's registration function) instead of calling each other; the app runs the phases.
class StartupHooks {
 public:
  enum class Phase {
    BeforeSplashScreen = 0,  // the log setup
    BeforeSceneLoad = 1,     // the phone bridge
    AfterSceneLoad = 2,      // everything else; the first scene's components exist by then
  };
  using Hook = std::function<void()>;

  // Hooks of one phase run in ascending order (ties in registration order). A hook registered
  // for a phase that has already run is run at once.
  static void Register(Phase phase, int order, Hook hook, std::string name = {});
  // Runs and forgets the phase's hooks; one that throws is logged and the next one runs.
  static void Run(Phase phase);
  static bool HasRun(Phase phase);
  static size_t Pending(Phase phase);
  // Forgets every hook and every phase run (tests).
  static void Reset();
};

}  // namespace Lumora
