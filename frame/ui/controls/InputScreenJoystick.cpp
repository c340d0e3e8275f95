/*
 * Turns a touch into a stick position and two axis values on the left or right slot. Pointer down
 * picks the slot, then either re-centres the joystick under the finger or treats the touch as a
 * first drag. Each drag places the stick, limits it to its range and writes the values. Pointer up
 * and disabling share Release, which puts the images back and marks the slot released. The values
 * return to zero later, in RestValues, once the late bookkeeping has dropped that mark.
 */
#include "frame/ui/controls/InputScreenJoystick.h"

#include <cmath>

#include "engine/ui/EventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace Lumora {

namespace {
Engine::RectTransform* RectOf(const Engine::Ref<Engine::UI::Image>& image) {
  Engine::UI::Image* i = image.Get();
  return i ? i->GetComponent<Engine::RectTransform>() : nullptr;
}
}  // namespace

InputManager::Joystick& InputScreenJoystick::Slot() const {
  return hand == JoystickHand::Right ? InputManager::JoystickRight : InputManager::JoystickLeft;
}

Engine::RectTransform* InputScreenJoystick::BaseRect() const {
  return RectOf(JoystickBase);
}
Engine::RectTransform* InputScreenJoystick::StickRect() const {
  return RectOf(Stick);
}

void InputScreenJoystick::OnCreate() {
  // The authored positions are kept, because snapping and dragging move both rectangles and
  // Release has to put them back.
  if (Engine::RectTransform* b = BaseRect()) initialBase_ = b->AnchoredPosition();
  if (Engine::RectTransform* s = StickRect()) initialStick_ = s->AnchoredPosition();
  intermediateStickPosition = initialStick_;
}

void InputScreenJoystick::SetVisible(bool visible) {
  for (Engine::UI::Image* image : {JoystickBase.Get(), Stick.Get()}) {
    if (!image) continue;
    // An image on the touch area itself is only switched off, or the area would stop listening.
    if (image->GetSceneObject() == GetSceneObject())
      image->SetEnabled(visible);
    else
      image->GetSceneObject()->SetActive(visible);
  }
}

const Engine::Component* InputScreenJoystick::EventCamera(
    const Engine::UI::PointerEventData& data) {
  // An event that carries no camera falls back to the last one seen.
  if (Engine::Component* cam = data.PressEventCamera()) CurrentEventCamera = cam;
  return CurrentEventCamera.Get();
}

void InputScreenJoystick::MoveToFinger(Engine::RectTransform& rect,
                                       const Engine::UI::PointerEventData& data,
                                       const Engine::Component* camera) const {
  glm::vec3 world;
  // When the point cannot be projected onto the rectangle's plane, the rectangle stays where it
  // is.
  if (Engine::RectTransformUtility::ScreenPointToWorldPointInRectangle(rect, data.position, camera,
                                                                       world))
    rect.GetTransform().SetPosition(world);
}

void InputScreenJoystick::OnPointerDown(Engine::UI::PointerEventData& data) {
  // Fixed for the whole press, so changing hand meanwhile does not move the input to the other
  // slot.
  slot_ = &Slot();
  if (HideOnRelease) SetVisible(true);
  if (SnapsToFinger) {
    const Engine::Component* camera = EventCamera(data);
    if (Engine::RectTransform* b = BaseRect()) MoveToFinger(*b, data, camera);
    if (Engine::RectTransform* s = StickRect()) {
      MoveToFinger(*s, data, camera);
      // The finger's position becomes the new centre, so the values are measured from where the
      // touch began.
      intermediateStickPosition = s->AnchoredPosition();
    }
  } else {
    OnDrag(data);
  }
  slot_->PointerDown();
  pressed_ = true;
}

void InputScreenJoystick::OnInitializePotentialDrag(Engine::UI::PointerEventData& data) {
  // A stick answers the smallest movement, not only past the event system's drag threshold.
  data.useDragThreshold = false;
}

void InputScreenJoystick::OnDrag(Engine::UI::PointerEventData& data) {
  Engine::RectTransform* stick = StickRect();
  if (!stick) return;
  // Covers a drag that arrives before any press has chosen a slot.
  if (!slot_) slot_ = &Slot();
  MoveToFinger(*stick, data, EventCamera(data));
  const glm::vec2 centre = intermediateStickPosition;
  glm::vec2 q = stick->AnchoredPosition();
  // The axis setting is a bit mask; an axis whose bit is missing is pinned to the centre and so
  // reads 0.
  const int axes = static_cast<int>(JoystickMoveAxis);
  if (!(axes & static_cast<int>(ControlMovementDirection::Horizontal))) q.x = centre.x;
  if (!(axes & static_cast<int>(ControlMovementDirection::Vertical))) q.y = centre.y;
  const glm::vec2 d = q - centre;
  const float range = std::max(MovementRange, 0.0f);
  const float length = glm::length(d);
  // A range of zero or less gives a factor of 0, so both values read 0 instead of dividing by
  // zero.
  invRange_ = range > 0 ? 1.0f / range : 0.0f;
  const bool inside =
      shape == Shape::Circle ? length <= range : std::fabs(d.x) <= range && std::fabs(d.y) <= range;
  if (!inside) {
    const glm::vec2 dir = d / length;  // length > range >= 0
    if (MoveBase && SnapsToFinger) {
      // The joystick follows the finger: base and centre slide, the stick stays under it.
      const glm::vec2 shift = dir * (length - range);
      if (Engine::RectTransform* b = BaseRect())
        b->SetAnchoredPosition(b->AnchoredPosition() + shift);
      intermediateStickPosition += shift;
    } else if (shape == Shape::Circle) {
      // The same finger on a fixed base pulls the stick back to (30, 40), which also reads (0.6,
      // 0.8).
      q = centre + dir * range;
    } else {
      // The other shape limits each axis by itself: (60, 80) becomes (50, 50) and reads (1, 1).
      q = glm::clamp(q, centre - range, centre + range);
    }
  }
  stick->SetAnchoredPosition(q);
  // Uses the member and not the local centre, because the member may just have slid with the base.
  const glm::vec2 value =
      glm::clamp((q - intermediateStickPosition) * invRange_, glm::vec2(-1), glm::vec2(1));
  slot_->horizontalValue = value.x;
  slot_->verticalValue = value.y;
}

void InputScreenJoystick::OnPointerUp(Engine::UI::PointerEventData&) {
  Release(true);
}

void InputScreenJoystick::Release(bool hide) {
  // Makes a second release do nothing, and ensures slot_ is set below, as only a press sets
  // pressed_.
  if (!pressed_) return;
  pressed_ = false;
  if (Engine::RectTransform* b = BaseRect()) b->SetAnchoredPosition(initialBase_);
  if (Engine::RectTransform* s = StickRect()) s->SetAnchoredPosition(initialStick_);
  intermediateStickPosition = initialStick_;
  slot_->PointerUp();
  if (hide && HideOnRelease) SetVisible(false);
}

void InputScreenJoystick::OnEnable() {
  if (HideOnRelease && !pressed_) SetVisible(false);
}

void InputScreenJoystick::OnDisable() {
  // Hidden under the finger: let go, or the stick would stay pushed. The images are left alone
  // while the tree goes inactive; enabling hides them again.
  InputManager::Joystick* slot = pressed_ ? slot_ : nullptr;
  // Clears pressed_, which is why the slot was picked out beforehand.
  Release(false);
  // Captures the slot and a copy of persistent but not the component, which may be gone when the
  // main loop runs this.
  if (slot) slot->SettleWithoutControl([slot, keep = persistent] { RestValues(*slot, keep); });
}

// Waits until no mark is left, so the last values can still be read along with the release. A
// persistent stick keeps them after that.
void InputScreenJoystick::RestValues(InputManager::Joystick& slot, bool persistent) {
  if (!persistent && !slot.isPointerDown && !slot.isPointerHold && !slot.isPointerUp) {
    slot.horizontalValue = 0;
    slot.verticalValue = 0;
  }
}

void InputScreenJoystick::OnLateFrame() {
  // During a press this is the slot that was pressed, even if hand has changed since.
  InputManager::Joystick& slot = pressed_ ? *slot_ : Slot();
  slot.LateUpdate();
  RestValues(slot, persistent);
}

}  // namespace Lumora
