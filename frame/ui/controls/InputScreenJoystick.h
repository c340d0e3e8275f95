#pragma once
#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Image.h"
#include "frame/Base.h"
#include "frame/ui/controls/InputManager.h"

namespace Lumora {

// An on-screen stick writing two axes in [-1, 1] into the InputManager joystick of its hand.
// Its object is the touch area (a graphic that takes UI rays); the base and the stick are
// images inside it, siblings of each other, moved by their anchored positions.
class InputScreenJoystick : public Base,
                            public Engine::UI::IPointerDownHandler,
                            public Engine::UI::IPointerUpHandler,
                            public Engine::UI::IInitializePotentialDragHandler,
                            public Engine::UI::IDragHandler {
 public:
  static constexpr int kExecutionOrder = -50;

  enum class JoystickHand { Left = 0, Right = 1 };
  enum class Shape { Circle = 0, Square = 1 };
  // Flags: which axes the stick may move along.
  enum class ControlMovementDirection { Horizontal = 1, Vertical = 2, Both = 3 };

  JoystickHand hand = JoystickHand::Left;
  float MovementRange = 50;  // UI units from the centre
  Shape shape = Shape::Circle;
  bool HideOnRelease = false;
  bool MoveBase = true;  // with SnapsToFinger: the base follows a finger past the range
  bool SnapsToFinger = true;
  bool persistent = false;  // keep the last values after release
  ControlMovementDirection JoystickMoveAxis = ControlMovementDirection::Both;
  Engine::Ref<Engine::UI::Image> JoystickBase;
  Engine::Ref<Engine::UI::Image> Stick;
  ZEL_FIELDS(Base, hand, MovementRange, shape, HideOnRelease, MoveBase, SnapsToFinger, persistent,
             JoystickMoveAxis, JoystickBase, Stick)

  // The last camera a pointer event came with (none on overlay canvases).
  Engine::Ref<Engine::Component> CurrentEventCamera;
  // The stick's centre, in the stick's anchored space.
  glm::vec2 intermediateStickPosition{0};

  InputManager::Joystick& Slot() const;

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnLateFrame() override;
  void OnPointerDown(Engine::UI::PointerEventData& data) override;
  void OnPointerUp(Engine::UI::PointerEventData& data) override;
  void OnInitializePotentialDrag(Engine::UI::PointerEventData& data) override;
  void OnDrag(Engine::UI::PointerEventData& data) override;

 private:
  Engine::RectTransform* BaseRect() const;
  Engine::RectTransform* StickRect() const;
  const Engine::Component* EventCamera(const Engine::UI::PointerEventData& data);
  // Moves a rectangle so that its pivot is under the finger, on its own plane.
  void MoveToFinger(Engine::RectTransform& rect, const Engine::UI::PointerEventData& data,
                    const Engine::Component* camera) const;
  void SetVisible(bool visible);
  void Release(bool hide);
  // Unless persistent, a slot neither down, held nor just released reads 0 on both axes.
  static void RestValues(InputManager::Joystick& slot, bool persistent);

  InputManager::Joystick* slot_ = nullptr;  // the slot of the current touch
  glm::vec2 initialBase_{0};
  glm::vec2 initialStick_{0};
  float invRange_ = 0;  // 1 / MovementRange
  bool pressed_ = false;
};

}  // namespace Lumora
