#pragma once
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "frame/GameState.h"

namespace Zel {

// Shows the newest open land's preview with a sound; its button closes it.
class Popup_NewLandUnlocked : public Lumora::GameState {
 public:
  Engine::Ref<Engine::UI::Button> main;
  Engine::Ref<Engine::UI::Image> newLand;
  ZEL_FIELDS(Lumora::GameState, main, newLand)

  void OnStart() override;
};

}  // namespace Zel
