#include "sim/Phone.h"

#include "engine/bridge/Bridge.h"
#include "engine/core/Log.h"
#include "engine/device/Application.h"
#include "engine/core/RunOptions.h"
#include "sim/SimScheduler.h"
#include "sim/android/AndroidDevice.h"
#include "sim/morvel/MorvelSdk.h"

namespace Sim {

std::string Phone::InstallFromRunOptions() {
  const auto& run = Engine::RunOptions::Current();
  SimSettings settings;
  if (!run.simFile.empty()) {
    std::string error = SimSettings::Load(run.simFile, settings);
    if (!error.empty()) return "can't read the sim settings " + run.simFile + ": " + error;
    Engine::Log::Info("[Sim] Settings from " + run.simFile);
  }
  if (run.seedGiven) settings.seed = run.seed;
  if (run.analyticsDebug) settings.analyticsDebug = true;
  // DATA of the call log and the phone's files is the application's private data folder.
  Engine::Bridge::SetDataFolder(Engine::Application::DataPath());
  // A phone without network is a device without network for the whole game.
  if (!settings.network)
    Engine::Application::SetInternetReachability(
        Engine::Application::NetworkReachability::NotReachable);
  Install(settings);
  return {};
}

void Phone::Install(const SimSettings& settings) {
  SimScheduler::Get().Clear();
  SimScheduler::Get().Attach();
  AndroidDevice::Get().ResetRecords();
  AndroidDevice::Get().Install(settings.device);
  MorvelSdk::Get().Install(settings);
  for (const NetworkChange& change : settings.networkSchedule) {
    SimScheduler::Get().After(change.after, [on = change.network] {
      // The SDK's answers and the device's reachability change together.
      MorvelSdk::Get().Settings().network = on;
      Engine::Application::SetInternetReachability(
          on ? Engine::Application::NetworkReachability::ViaLocalArea
             : Engine::Application::NetworkReachability::NotReachable);
      Engine::Log::Info(on ? "[Sim] Network on" : "[Sim] Network off");
    });
  }
}

}  // namespace Sim
