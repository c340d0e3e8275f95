/*
 * Declares the losing notice, whose button press and back action share one exit.
 */
#pragma once
#include <functional>

#include "engine/ui/Button.h"
#include "frame/GameState.h"

namespace Zel {

// A plain losing notice.
class Popup_Lose : public Lumora::GameState {
 public:
  Engine::Ref<Engine::UI::Button> button;
  ZEL_FIELDS(Lumora::GameState, button)

  std::function<void()> onClose;

  Popup_Lose* Setup(std::function<void()> onClose);
  // Presses the button.
  void Back() override;
  void OnStart() override;

 private:
  void Press();
  // Set by the first press, so onClose runs at most once.
  bool pressed_ = false;
};

}  // namespace Zel
