#pragma once
#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"
#include "frame/Base.h"
#include "frame/ui/controls/InputManager.h"

namespace Lumora {

// An on-screen steering wheel: the finger turns it around its centre, the InputManager's
// Steering slot reads the degrees turned, and the wheel image eases towards the turned angle
// (clamped) and back to straight on release.
class InputScreenSteering : public Base,
                            public Engine::UI::IPointerDownHandler,
                            public Engine::UI::IPointerUpHandler,
                            public Engine::UI::IInitializePotentialDragHandler,
                            public Engine::UI::IDragHandler {
 public:
  static constexpr int kExecutionOrder = -50;

  Engine::Ref<Engine::RectTransform> steeringTransform;  // the wheel image; own when not set
  float steeringSpeed = 10;                              // degrees per second the image turns
  float maxSteeringAngle = 70;
  ZEL_FIELDS(Base, steeringTransform, steeringSpeed, maxSteeringAngle)

  glm::vec2 lastPoint{0};   // the finger relative to the wheel's centre
  float currentAngle = 0;   // where the wheel is heading
  float steeringAngle = 0;  // where the wheel shows

  // The signed angle in degrees from one direction to another about (0, 0, -1): clockwise on
  // screen is positive; the shorter way round, so it never jumps across the half turn.
  static float SignedAngle(glm::vec2 from, glm::vec2 to);

  void OnCreate() override;
  void OnDisable() override;
  void OnFrame() override;
  void OnLateFrame() override;
  void OnPointerDown(Engine::UI::PointerEventData& data) override;
  void OnPointerUp(Engine::UI::PointerEventData& data) override;
  void OnInitializePotentialDrag(Engine::UI::PointerEventData& data) override;
  void OnDrag(Engine::UI::PointerEventData& data) override;

 private:
  Engine::RectTransform* Wheel() const;
  bool FingerPoint(const Engine::UI::PointerEventData& data, glm::vec2& point) const;
  void Release();

  bool pressed_ = false;
  bool shown_ = false;
  float shownAngle_ = 0;
};

}  // namespace Lumora
