#pragma once
#include "engine/core/Routine.h"

namespace Infrastructure {

// The analytics facade's start-up steps: the remote-configuration fetch before the downloads,
// and after the profile the wait for it plus the user properties.
class AnalyticsSteps {
 public:
  static constexpr int kPreloadOrder = 10;
  static constexpr int kPostloadOrder = 80;
  static constexpr double kRemoteConfigWaitSeconds = 3.0;

  // Registers both steps with the loader.
  static void Register();
  // Starts the fetch without waiting for it.
  static Engine::Task<bool> Preload();
  // Waits up to 3 game seconds for the remote values, then sets "internet" and "market".
  static Engine::Task<bool> Postload();
};

}  // namespace Infrastructure
