#include "platform/crosspromo/CrossPromoStartup.h"

#include "engine/core/ComponentRegistry.h"
#include "frame/StartupHooks.h"
#include "platform/crosspromo/CrossAdsCache.h"
#include "platform/crosspromo/CrossAdsConfig.h"
#include "platform/crosspromo/UiCrossAds.h"
#include "platform/crosspromo/VideoPlayer.h"

namespace Zel {

void RegisterCrossPromoComponents() {
  Engine::ComponentRegistry::Register<UiCrossAds>("UiCrossAds");
  Engine::ComponentRegistry::Register<VideoPlayer>("VideoPlayer");
}

void RegisterCrossPromoStartupHooks() {
  using Lumora::StartupHooks;
  StartupHooks::Register(
      StartupHooks::Phase::AfterSceneLoad, 0, [] { CrossAdsConfig::OnStartup(); },
      "Zel.CrossAdsConfig");
  StartupHooks::Register(
      StartupHooks::Phase::AfterSceneLoad, 0, [] { CrossAdsCache::Create(); }, "Zel.CrossAdsCache");
}

}  // namespace Zel
