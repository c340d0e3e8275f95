#include "game/data/DataStartup.h"

#include "frame/StartupHooks.h"
#include "game/data/Config.h"
#include "game/data/Profile.h"

namespace Zel {

void RegisterDataStartupHooks() {
  using Lumora::StartupHooks;
  const auto phase = StartupHooks::Phase::AfterSceneLoad;
  StartupHooks::Register(
      phase, 0, [] { Config::OnStartup(); }, "Zel.Config");
  StartupHooks::Register(
      phase, 0, [] { Profile::OnStartup(); }, "Zel.Profile");
}

}  // namespace Zel
