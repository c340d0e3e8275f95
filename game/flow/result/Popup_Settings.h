#pragma once
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "frame/GameState.h"

namespace Zel {

// Music, sound and vibration switches, and the social page once the player has followed it.
class Popup_Settings : public Lumora::GameState {
 public:
  Engine::Ref<Engine::UI::Toggle> musicToggle;
  Engine::Ref<Engine::UI::Toggle> soundToggle;
  Engine::Ref<Engine::UI::Toggle> vibraToggle;
  Engine::Ref<Engine::UI::Button> InstagramButton;
  ZEL_FIELDS(Lumora::GameState, musicToggle, soundToggle, vibraToggle, InstagramButton)

  void OnStart() override;
};

}  // namespace Zel
