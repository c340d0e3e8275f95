/*
 * Connects the home and resume buttons to one Close, which passes the choice to the caller. The
 * back action counts as resume.
 */
#include "game/flow/result/Popup_Pause.h"

#include "frame/ui/UiShowHide.h"

namespace Zel {

Popup_Pause* Popup_Pause::Setup(std::function<void(bool)> callback) {
  onClose = std::move(callback);
  Engine::Ref<Popup_Pause> self = this;
  if (homeButton)
    homeButton->onClick.Add([self] {
      if (self) self->Close(true);
    });
  if (resumeButton)
    resumeButton->onClick.Add([self] {
      if (self) self->Close(false);
    });
  return this;
}

void Popup_Pause::OnStart() {
  Lumora::UiShowHide::ShowAll(&GetTransform());
}

void Popup_Pause::Close(bool home) {
  // A second press during the hide transition must not answer twice.
  if (closed_) return;
  closed_ = true;
  // The popup closes before the callback runs, so the caller acts after the close was requested.
  GameState::Back();
  if (onClose) onClose(home);
}

void Popup_Pause::Back() {
  Close(false);
}

}  // namespace Zel
