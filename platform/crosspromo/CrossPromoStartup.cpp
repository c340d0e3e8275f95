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
  // After the game's configuration has started (order 0): it holds the settings record, and the
  // game registers its hooks after the platform's.
  constexpr int kAfterGameConfig = 5;
  StartupHooks::Register(
      StartupHooks::Phase::AfterSceneLoad, kAfterGameConfig, [] { CrossAdsConfig::OnStartup(); },
      "Zel.CrossAdsConfig");
  StartupHooks::Register(
      StartupHooks::Phase::AfterSceneLoad, kAfterGameConfig, [] { CrossAdsCache::Create(); },
      "Zel.CrossAdsCache");
}

}  // namespace Zel
