/*
 * Shows the losing notice and leaves it once. The button and the back action both end in Press,
 * which closes the popup, then reports to the caller, then asks for the level-end ad.
 */
#include "game/flow/result/Popup_Lose.h"

#include "frame/ui/UiShowHide.h"

#include "engine/core/Log.h"
#include "frame/UiEx.h"
#include "game/data/Ad.h"
#include "game/data/factory/Factory.h"
#include "game/flow/result/ResultFeedback.h"

namespace Zel {

Popup_Lose* Popup_Lose::Setup(std::function<void()> callback) {
  Engine::Log::Warning("lose Popup");
  onClose = std::move(callback);
  Engine::Ref<Popup_Lose> self = this;
  if (button)
    button->onClick.Add([self] {
      if (self) self->Press();
    });
  return this;
}

void Popup_Lose::OnStart() {
  Lumora::UiShowHide::ShowAll(&GetTransform());
  ResultFeedback::Play(Factory::Sounds().lose);
}

void Popup_Lose::Press() {
  if (pressed_) return;
  pressed_ = true;
  if (button) Lumora::ButtonEx::SetInteractable(*button, false);
  // Calls the base version by name; the popup's own Back would only return to Press.
  GameState::Back();
  if (onClose) onClose();
  Ad::ShowLevelEnd();
}

void Popup_Lose::Back() {
  Press();
}

}  // namespace Zel
