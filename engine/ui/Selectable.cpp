/*
 * Derives a tint from the control's state and sets it on the target graphic. Events here apply it
 * at once, and every late frame repeats it, which is how a changed interactable flag or canvas
 * group becomes visible.
 */
#include "engine/ui/Selectable.h"

#include "engine/ui/CanvasGroup.h"

namespace Engine::UI {

void Selectable::OnCreate() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
  ApplyTint();
}

Graphic* Selectable::TargetGraphic() const {
  return targetGraphic.Get();
}

bool Selectable::IsInteractable() const {
  return interactable && IsActiveAndEnabled() &&
         CanvasGroup::Resolve(GetSceneObject()).interactable;
}

void Selectable::OnDisable() {
  // Keeps a control that is disabled while held from coming back pressed.
  pressed_ = false;
  ApplyTint();
}

void Selectable::OnLateFrame() {
  ApplyTint();
}

void Selectable::ApplyTint() {
  if (transition != Transition::ColorTint) return;
  // A graphic added after the control is picked up here.
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
  Graphic* g = targetGraphic.Get();
  if (!g) return;
  // Disabled wins over pressed.
  const glm::vec4& c = !IsInteractable() ? colors.disabledColor
                       : pressed_        ? colors.pressedColor
                                         : colors.normalColor;
  g->SetTintColor(c * colors.colorMultiplier);
}

void Selectable::OnPointerDown(PointerEventData& data) {
  if (!IsInteractable()) return;
  pressed_ = true;
  ApplyTint();
}

void Selectable::OnPointerUp(PointerEventData& data) {
  // Unlike the press, the release is not gated, so a control that stopped being interactable while
  // held still lets go.
  pressed_ = false;
  ApplyTint();
}

}  // namespace Engine::UI
