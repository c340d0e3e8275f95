/*
 * Wires the game's configuration and profile into start-up. The accessors handed to CrossAdsHost
 * are functions that ask Config at each call, so they reach the model in use at that moment and
 * hold no reference that could go stale. They are installed before the hooks are registered.
 */
#include "game/data/DataStartup.h"

#include "frame/StartupHooks.h"
#include "game/data/Config.h"
#include "game/data/Profile.h"
#include "platform/crosspromo/CrossAdsHost.h"

namespace Zel {

void InstallDataAccessors() {
  CrossAdsHost::Install({[]() -> CrossAdsSettings& { return Config::AdCross(); },
                         [] { return Config::CrossAdsUrl(); }, [] { Config::Save(); }});
}

void RegisterDataStartupHooks() {
  InstallDataAccessors();
  using Lumora::StartupHooks;
  const auto phase = StartupHooks::Phase::AfterSceneLoad;
  StartupHooks::Register(
      phase, 0, [] { Config::OnStartup(); }, "Zel.Config");
  StartupHooks::Register(
      phase, 0, [] { Profile::OnStartup(); }, "Zel.Profile");
}

}  // namespace Zel
