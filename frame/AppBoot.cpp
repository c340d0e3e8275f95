#include "frame/AppBoot.h"

#include "engine/assets/SceneManager.h"
#include "engine/core/Log.h"
#include "frame/StartupHooks.h"

namespace Lumora {

bool AppBoot::Boot(const std::string& firstScene) {
  StartupHooks::Run(StartupHooks::Phase::BeforeSplashScreen);
  StartupHooks::Run(StartupHooks::Phase::BeforeSceneLoad);
  bool loaded = Engine::SceneManager::LoadSceneNow(firstScene);
  if (!loaded) Engine::Log::Error("The first scene " + firstScene + " could not be loaded");
  // The hooks run either way: the services start without a scene rather than not at all.
  StartupHooks::Run(StartupHooks::Phase::AfterSceneLoad);
  return loaded;
}

}  // namespace Lumora
