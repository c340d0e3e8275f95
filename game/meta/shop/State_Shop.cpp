#include "game/meta/shop/State_Shop.h"

#include "engine/core/Log.h"
#include "frame/AudioManager.h"
#include "frame/GameManager.h"
#include "game/race/Playground.h"
#include "platform/loading/ZelAnalytics.h"
#include "platform/scenes/Popup_SceneLoading.h"

namespace Zel {

State_Shop* State_Shop::Open() {
  return Lumora::GameManager::OpenState<State_Shop>(false);
}

void State_Shop::OnStart() {
  Lumora::AudioManager::PlayMusic(music, musicVolume, musicFadeIn, musicFadeOut);
  // The race behind the main screen has no place in the shop.
  Playground::Clear();
  if (!Popup_SceneLoading::Open(kSceneName, nullptr, false))
    Engine::Log::Error("[Shop] no scene-loading popup; the shop scene is not loaded");
  ZelAnalytics::SwitchScene("shop");
}

}  // namespace Zel
