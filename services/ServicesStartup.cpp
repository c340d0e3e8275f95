#include "services/ServicesStartup.h"

#include "engine/core/ComponentRegistry.h"
#include "frame/StartupHooks.h"
#include "services/config/Config.h"
#include "services/loader/Loader.h"
#include "services/profile/Profile.h"
#include "services/profile/ProfileKeeper.h"
#include "services/push/LocalPush.h"

namespace Infrastructure {

void RegisterServicesStartupHooks() {
  using Lumora::StartupHooks;
  // The loader is the services' entry point: its hooks come with them.
  Loader::RegisterStartupHooks();
  const auto phase = StartupHooks::Phase::AfterSceneLoad;
  StartupHooks::Register(
      phase, 0, [] { Config::Instance(); }, "Infrastructure.Config");
  StartupHooks::Register(
      phase, 0, [] { Profile::OnInitialize(); }, "Infrastructure.Profile");
  StartupHooks::Register(
      phase, 0, [] { LocalPush::OnInitialize(); }, "Infrastructure.LocalPush");
}

void RegisterServicesComponents() {
  Engine::ComponentRegistry::Register<ProfileKeeper>("ProfileKeeper");
  // The boot scene carries the loader itself.
  Engine::ComponentRegistry::Register<Loader>("Loader");
}

}  // namespace Infrastructure
