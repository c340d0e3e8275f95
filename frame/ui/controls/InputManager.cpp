/*
 * Holds the slots and moves them through press, hold and release. A pointer event sets the down or
 * up mark at once; the frame's late step then turns a press into a hold, adds time and drops the
 * release mark.
 */
#include "frame/ui/controls/InputManager.h"

#include <initializer_list>

#include "engine/core/EngineLoop.h"
#include "engine/core/Time.h"

namespace Lumora {

InputManager::SteeringWheel InputManager::Steering;
InputManager::Joystick InputManager::JoystickLeft;
InputManager::Joystick InputManager::JoystickRight;
InputManager::Button InputManager::Jump;
InputManager::Button InputManager::Fire;
InputManager::Button InputManager::Accelerate;
InputManager::Button InputManager::Boost;
InputManager::Button InputManager::Break;
InputManager::Button InputManager::Left;
InputManager::Button InputManager::Right;
InputManager::Button InputManager::Horn;

void InputManager::Button::PointerDown() {
  isPointerUp = false;
  isPointerDown = true;
}

void InputManager::Button::PointerUp() {
  pressTime = 0;
  isPointerUp = true;
  isPointerDown = false;
  isPointerHold = false;
}

void InputManager::Button::LateUpdate() {
  const int64_t frame = Engine::Time::FrameCount();
  if (frame == updatedFrame_) return;
  updatedFrame_ = frame;
  if (isPointerDown) {
    isPointerHold = true;
    // The frame of the press counts in full: three late steps of 0.02 s give 0.06.
    pressTime += Engine::Time::DeltaTime();
  }
  isPointerUp = false;
}

void InputManager::Button::SettleWithoutControl(std::function<void()> then) {
  // Slots are static: the address outlives any control.
  Engine::EngineLoop::Get().Post([this, then = std::move(then)] {
    LateUpdate();
    if (then) then();
  });
}

// Also forgets the last updated frame, so LateUpdate can run again in the same frame.
void InputManager::Button::Clear() {
  *this = Button{};
}

void InputManager::Reset() {
  // Assigned whole, because Clear resets only the Button part and would leave angles and stick
  // values standing.
  Steering = SteeringWheel{};
  JoystickLeft = Joystick{};
  JoystickRight = Joystick{};
  for (Button* b : {&Jump, &Fire, &Accelerate, &Boost, &Break, &Left, &Right, &Horn}) b->Clear();
}

}  // namespace Lumora
