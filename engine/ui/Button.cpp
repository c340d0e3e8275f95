/*
 * Passes pointer clicks on to onClick, dropping them while not interactable.
 */
#include "engine/ui/Button.h"

namespace Engine::UI {

void Button::OnPointerClick(PointerEventData& data) {
  if (!IsInteractable()) return;
  onClick.Invoke();
}

}  // namespace Engine::UI
