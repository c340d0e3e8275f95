/*
 * Turns a finger circling on the wheel into degrees for the InputManager's shared Steering slot,
 * and eases the wheel image after it. A press stores the finger's place and zeroes the slot's
 * angles; a drag then measures the turn since the stored point, so it counts only after a press.
 * Drags move just the target angle, and the frame step brings the shown angle towards it. Pointer
 * up and disabling both end the touch through Release, which sends the target back to zero.
 */
#include "frame/ui/controls/InputScreenSteering.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/ui/EventData.h"
#include "engine/ui/RectTransformUtility.h"

namespace Lumora {

// From (0, 1) to (1, 0), a clockwise quarter turn, the cross is -1 and the dot 0, so atan2 gives
// -90 and the result is 90. The vectors need no unit length, as both terms scale alike.
float InputScreenSteering::SignedAngle(glm::vec2 from, glm::vec2 to) {
  const float cross = from.x * to.y - from.y * to.x;  // z of the 3D cross product
  const float dot = glm::dot(from, to);
  // About -z: a counter-clockwise turn (positive z) counts negative.
  return -glm::degrees(std::atan2(cross, dot));
}

Engine::RectTransform* InputScreenSteering::Wheel() const {
  if (Engine::RectTransform* w = steeringTransform.Get()) return w;
  return rectTransform();
}

void InputScreenSteering::OnCreate() {
  if (!steeringTransform) steeringTransform = rectTransform();
}

bool InputScreenSteering::FingerPoint(const Engine::UI::PointerEventData& data,
                                      glm::vec2& point) const {
  Engine::RectTransform* wheel = Wheel();
  if (!wheel) return false;
  glm::vec3 world;
  if (!Engine::RectTransformUtility::ScreenPointToWorldPointInRectangle(
          *wheel, data.position, data.PressEventCamera(), world))
    return false;
  // Measured around the wheel's centre in its parent's space, not in the wheel's own turning
  // frame: the image easing round under a still finger must not read as the finger turning.
  const Engine::Transform& t = wheel->GetTransform();
  const Engine::Transform* parent = t.Parent();
  const glm::vec3 local =
      parent ? parent->InverseTransformPoint(world) - t.LocalPosition() : world - t.Position();
  point = glm::vec2(local);
  return true;
}

void InputScreenSteering::OnPointerDown(Engine::UI::PointerEventData& data) {
  FingerPoint(data, lastPoint);
  InputManager::Steering.PointerDown();
  InputManager::Steering.relativeAngle = 0;
  InputManager::Steering.totalAngle = 0;
  pressed_ = true;
}

void InputScreenSteering::OnInitializePotentialDrag(Engine::UI::PointerEventData& data) {
  data.useDragThreshold = false;
}

void InputScreenSteering::OnDrag(Engine::UI::PointerEventData& data) {
  if (!pressed_) return;
  glm::vec2 point;
  if (!FingerPoint(data, point)) return;
  const float a = SignedAngle(lastPoint, point);
  // Clockwise is positive in a but negative in the image's z rotation, hence the minus. With a
  // limit of 70, a turn of 20 from -60 stops at -70, while totalAngle still takes the full 20. The
  // limit must not be negative, or clamp's bounds would cross.
  currentAngle = std::clamp(currentAngle - a, -maxSteeringAngle, maxSteeringAngle);
  lastPoint = point;
  InputManager::Steering.relativeAngle = a;
  InputManager::Steering.totalAngle += a;
}

void InputScreenSteering::OnPointerUp(Engine::UI::PointerEventData&) {
  Release();
}

void InputScreenSteering::Release() {
  // A pointer up that arrives after disabling has already ended the touch does nothing.
  if (!pressed_) return;
  pressed_ = false;
  currentAngle = 0;
  InputManager::Steering.PointerUp();
  InputManager::Steering.relativeAngle = 0;
  InputManager::Steering.totalAngle = 0;
}

void InputScreenSteering::OnDisable() {
  // Release clears pressed_, so the flag is read first.
  const bool wasPressed = pressed_;
  Release();
  if (wasPressed) InputManager::Steering.SettleWithoutControl();
}

void InputScreenSteering::OnFrame() {
  const float step = steeringSpeed * Engine::Time::DeltaTime();
  // Within one step of the target the angle lands on it exactly, so it never swings to and fro
  // around it.
  if (std::fabs(currentAngle - steeringAngle) <= step)
    steeringAngle = currentAngle;
  else
    steeringAngle += currentAngle > steeringAngle ? step : -step;
  Engine::RectTransform* wheel = Wheel();
  // Only a turn moves the image: a still wheel leaves the UI's layout alone.
  if (wheel && (steeringAngle != shownAngle_ || !shown_)) {
    // shown_ lets the first write through even while the angle still equals the initial 0.
    wheel->GetTransform().SetLocalEulerAngles({0, 0, steeringAngle});
    shownAngle_ = steeringAngle;
    shown_ = true;
  }
}

void InputScreenSteering::OnLateFrame() {
  InputManager::Steering.LateUpdate();
}

}  // namespace Lumora
