/*
 * Passes pointer presses on to the input slot chosen by type and shows the matching images.
 * pressed_ links a press to its release: it is set only when a press is accepted, and Release
 * clears it, so lifting the finger and disabling cannot both release the slot. The late step runs
 * the slot's bookkeeping.
 */
#include "frame/ui/controls/InputScreenButton.h"

namespace Lumora {

namespace {
void Show(const Engine::Ref<Engine::SceneObject>& o, bool visible) {
  if (Engine::SceneObject* so = o.Get()) so->SetActive(visible);
}
}  // namespace

InputManager::Button& InputScreenButton::SlotOf(Type type) {
  switch (type) {
    case Type::Jump:
      return InputManager::Jump;
    case Type::Fire:
      return InputManager::Fire;
    case Type::Accelerate:
      return InputManager::Accelerate;
    case Type::Boost:
      return InputManager::Boost;
    case Type::Break:
      return InputManager::Break;
    case Type::Left:
      return InputManager::Left;
    case Type::Right:
      return InputManager::Right;
    case Type::Horn:
      return InputManager::Horn;
  }
  // Reached only by a value outside the enum.
  return InputManager::Jump;
}

void InputScreenButton::OnCreate() {
  RefreshImages();
  Show(pressImage, false);
}

void InputScreenButton::RefreshImages() {
  Show(normalImage, intractable);
  Show(disabledImage, !intractable);
}

void InputScreenButton::OnLateFrame() {
  // intractable is a plain public field, so its changes are picked up here each frame.
  RefreshImages();
  Slot().LateUpdate();
}

void InputScreenButton::OnPointerDown(Engine::UI::PointerEventData&) {
  if (!intractable) return;
  Show(pressImage, true);
  // The slot is remembered so that changing type during a press still releases the one that was
  // pressed.
  pressed_ = &Slot();
  pressed_->PointerDown();
}

void InputScreenButton::OnPointerUp(Engine::UI::PointerEventData&) {
  Show(pressImage, false);
  Release();
}

void InputScreenButton::Release() {
  // A press this button refused (not pressable) must not read as a release either.
  if (!pressed_) return;
  InputManager::Button* slot = pressed_;
  pressed_ = nullptr;
  slot->PointerUp();
}

void InputScreenButton::OnDisable() {
  // A button hidden under the finger would leave its slot pressed for good.
  Show(pressImage, false);
  // Copied first, because Release clears pressed_.
  InputManager::Button* slot = pressed_;
  Release();
  if (slot) slot->SettleWithoutControl();
}

}  // namespace Lumora
