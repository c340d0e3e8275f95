#pragma once
#include <functional>

#include "engine/ui/Button.h"
#include "frame/GameState.h"

namespace Zel {

// Shown while the player has backed out of a running race: home or resume.
class Popup_Pause : public Lumora::GameState {
 public:
  Engine::Ref<Engine::UI::Button> homeButton;
  Engine::Ref<Engine::UI::Button> resumeButton;
  ZEL_FIELDS(Lumora::GameState, homeButton, resumeButton)

  // onClose(true) goes home, onClose(false) resumes.
  std::function<void(bool)> onClose;

  Popup_Pause* Setup(std::function<void(bool)> onClose);
  // Presses resume.
  void Back() override;
  void OnStart() override;

 private:
  void Close(bool home);
  bool closed_ = false;
};

}  // namespace Zel
