#pragma once
#include <string>

#include "sim/SimSettings.h"

namespace Sim {

// The whole stand-in phone: the Android classes and the publisher's SDK behind the bridge, and
// the clock their answers wait on.
class Phone {
 public:
  // For the app, before the first scene loads: settings from --sim FILE, the run's --seed and
  // --analytics-debug applied, the call log put in the application's data folder, the device's
  // network off when the phone's is, then Install. A file that cannot be read installs nothing
  // and returns the error: a run asked for settings it would not get.
  static std::string InstallFromRunOptions();
  // Registers every class with these settings and forgets everything the phone did before
  // (pending answers, loaded ads, sign-in, recorded calls). Tests call it in their set-up, after
  // EngineLoop::Reset.
  static void Install(const SimSettings& settings);
};

}  // namespace Sim
