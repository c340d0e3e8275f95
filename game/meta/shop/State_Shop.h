#pragma once
#include "frame/GameState.h"

namespace Zel {

// The state the main screen opens for the shop: it starts the shop's music and loads the shop
// scene, where Scene_Shop runs the shop. Its back leaves the shop for the previous state.
class State_Shop : public Lumora::GameState {
 public:
  static constexpr const char* kSceneName = "Shop";
  // The shop's music track and its volume and fades.
  int music = 3;
  float musicVolume = 2;
  float musicFadeIn = 2;
  float musicFadeOut = 1;
  ZEL_FIELDS(Lumora::GameState, music, musicVolume, musicFadeIn, musicFadeOut)

  // Opens the shop as the current state, keeping the history so back returns.
  static State_Shop* Open();

  void OnStart() override;
};

}  // namespace Zel
