#include "game/meta/presenters/UiPressFeedback.h"

namespace Zel {

void UiPressFeedback::OnLateFrame() {
  if (!button_) button_ = GetComponent<Engine::UI::Button>();
  Engine::UI::Button* button = button_.Get();
  const bool pressed = button && button->IsPressed() && button->IsInteractable();
  if (pressed && !down_) {
    // The size it has now: a show or hide transition may be scaling it.
    rest_ = GetTransform().LocalScale();
    GetTransform().SetLocalScale(rest_ * glm::vec3(pressedScale, pressedScale, 1));
    down_ = true;
  } else if (!pressed && down_) {
    Release();
  }
}

void UiPressFeedback::OnDisable() {
  if (down_) Release();
}

void UiPressFeedback::Release() {
  GetTransform().SetLocalScale(rest_);
  down_ = false;
}

}  // namespace Zel
