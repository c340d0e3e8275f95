#include "services/ServicesStartup.h"

#include "engine/core/ComponentRegistry.h"
#include "frame/StartupHooks.h"
#include "services/config/Config.h"
#include "services/profile/Profile.h"
#include "services/profile/ProfileKeeper.h"

namespace Infrastructure {

void RegisterServicesStartupHooks() {
  using Lumora::StartupHooks;
  const auto phase = StartupHooks::Phase::AfterSceneLoad;
  StartupHooks::Register(
      phase, 0, [] { Config::Instance(); }, "Infrastructure.Config");
  StartupHooks::Register(
      phase, 0, [] { Profile::OnInitialize(); }, "Infrastructure.Profile");
}

void RegisterServicesComponents() {
  Engine::ComponentRegistry::Register<ProfileKeeper>("ProfileKeeper");
}

}  // namespace Infrastructure
