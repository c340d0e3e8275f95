#include "game/flow/Game.h"

#include "engine/core/EngineLoop.h"
#include "game/data/Config.h"
#include "game/data/Profile.h"
#include "game/flow/State_Main.h"
#include "platform/scenes/Popup_SceneLoading.h"
#include "platform/scenes/SceneDelivery.h"
#include "frame/UiToast.h"
#include "services/ad/Ad.h"
#include "services/loader/Loader.h"

namespace Zel {

void Game::OnCreate() {
  Instance = this;
  Popup_SceneLoading::loadingSpeed = [] { return Config::StaticData().loadingSpeed; };
  // A video closed before its end pays nothing; say so instead of leaving the player guessing.
  Infrastructure::Ad::OnRewardedClosedEarly = [](const Infrastructure::Ad::Place&) {
    Lumora::UiToast::Show("No reward: the video was closed early");
  };
  loadCompleted_ = Infrastructure::Loader::SubscribeLoadCompleted([self = Engine::Ref<Game>(this)] {
    if (self) self->OnLoadCompleted();
  });
}

void Game::OnDestroy() {
  Infrastructure::Loader::UnsubscribeLoadCompleted(loadCompleted_);
  if (Instance.Get() == this) Instance = nullptr;
}

void Game::OnLoadCompleted() {
  GetSceneObject()->SetKeepAcrossLoads(true);
  // The pack is only wanted once the player has reached the bundle level (a new player's
  // first sessions never touch the store's delivery service).
  if (Profile::Level() >= Config::UnlockFeatures().bundleLockLevel)
    SceneDelivery::AssetDownloader(this);
  OpenState<State_Main>();
  Profile::TellIfOldSaveUnreadable();
}

}  // namespace Zel
