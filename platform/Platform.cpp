/*
 * Makes the phone-service bridges known to the engine: two component types by name, and four
 * start-up hooks that create or install the bridge objects.
 */
#include "platform/Platform.h"

#include "engine/core/ComponentRegistry.h"
#include "frame/StartupHooks.h"
#include "platform/ads/AdProvider.h"
#include "platform/cloud/PlayServices.h"
#include "platform/morvel/Analytics.h"
#include "platform/morvel/OvaMorvel.h"

namespace Platform {

void RegisterPlatformComponents() {
  // These strings are the lookup keys, so they must match the names used where components are
  // created by name.
  Engine::ComponentRegistry::Register<Morvel::OvaMorvel>("OvaMorvel");
  Engine::ComponentRegistry::Register<Morvel::AdProvider>("AdProvider");
}

void RegisterStartupHooks() {
  using Lumora::StartupHooks;
  StartupHooks::Register(StartupHooks::Phase::BeforeSceneLoad, 0, &Morvel::OvaMorvel::Initialize,
                         "OvaMorvel.Initialize");
  // The -100 places the three installs before hooks of order 0 in this phase, such as the live
  // tuning one.
  StartupHooks::Register(StartupHooks::Phase::AfterSceneLoad, -100,
                         &Morvel::Analytics::InstallInstance, "Morvel.Analytics.Initialize");
  StartupHooks::Register(StartupHooks::Phase::AfterSceneLoad, -100,
                         &Morvel::AdProvider::InstallProvider, "AdProvider.Initialize");
  StartupHooks::Register(StartupHooks::Phase::AfterSceneLoad, -100,
                         &Morvel::PlayServices::InstallSerializer, "PlayServices.Initialize");
}

}  // namespace Platform
