#pragma once
#include <cstdint>
#include <functional>

namespace Lumora {

// The on-screen game-pad's state, one static slot per control, so that game code polls input
// without knowing which control wrote it. Controls press and release their slot from pointer
// events and run its bookkeeping late in every frame.
class InputManager {
 public:
  class Button {
   public:
    float pressTime = 0;  // seconds held
    bool isPointerDown = false;
    bool isPointerHold = false;
    bool isPointerUp = false;  // for the rest of the frame in which the finger lifted

    void PointerDown();
    void PointerUp();
    // Once per frame after all updates: a pressed slot is held and counts time, and the release
    // mark goes. Two controls sharing a slot still count the frame once.
    void LateUpdate();
    // For a control that let go of the slot as it went away: its own late step no longer runs,
    // so the bookkeeping (then `then`) runs once from the main loop, or the release mark would
    // stay for good.
    void SettleWithoutControl(std::function<void()> then = {});
    void Clear();

   private:
    int64_t updatedFrame_ = -1;
  };

  class Joystick : public Button {
   public:
    float verticalValue = 0;  // [-1, 1]
    float horizontalValue = 0;
  };

  class SteeringWheel : public Button {
   public:
    float relativeAngle = 0;  // degrees turned by the last drag step
    float totalAngle = 0;     // degrees turned since the touch began
  };

  static SteeringWheel Steering;
  static Joystick JoystickLeft;
  static Joystick JoystickRight;
  static Button Jump;
  static Button Fire;
  static Button Accelerate;
  static Button Boost;
  static Button Break;
  static Button Left;
  static Button Right;
  static Button Horn;

  // Every slot back to rest (a new session, tests).
  static void Reset();
};

}  // namespace Lumora
