#pragma once
#include <glm/glm.hpp>

#include "engine/core/Event.h"
#include "engine/core/RefField.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"

namespace Engine::UI {

// A scroll view: dragging (or the wheel) moves `content` inside `viewport`, on the enabled axes,
// kept inside the viewport (clamped), pulled back after the release (elastic) or left free.
// Released drags carry on with inertia. Normalised positions run 0..1 from the bottom-left:
// vertical 1 shows the top of the content. Runs on unscaled time so it works while paused.
class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  // its own rectangle when not set
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;
  float scrollSensitivity = 1.0f;
  Event<glm::vec2> onValueChanged;
  ZEL_FIELDS(Component, content, viewport, horizontal, vertical, movementType, elasticity, inertia,
             decelerationRate, scrollSensitivity)

  glm::vec2 NormalizedPosition();
  void SetNormalizedPosition(const glm::vec2& p);
  float HorizontalNormalizedPosition() { return NormalizedPosition().x; }
  float VerticalNormalizedPosition() { return NormalizedPosition().y; }
  void SetHorizontalNormalizedPosition(float v) { SetNormalizedAxis(0, v); }
  void SetVerticalNormalizedPosition(float v) { SetNormalizedAxis(1, v); }
  glm::vec2 Velocity() const { return velocity_; }
  void SetVelocity(const glm::vec2& v) { velocity_ = v; }
  void StopMovement() { velocity_ = glm::vec2(0); }
  bool IsDragging() const { return dragging_; }

  void OnInitializePotentialDrag(PointerEventData& d) override { velocity_ = glm::vec2(0); }
  void OnBeginDrag(PointerEventData& d) override;
  void OnDrag(PointerEventData& d) override;
  void OnEndDrag(PointerEventData& d) override { dragging_ = false; }
  void OnScroll(PointerEventData& d) override;
  void OnLateFrame() override;

 private:
  RectTransform* View() const;
  // Content and view bounds in the viewport's local space.
  bool Bounds(UiRect& view, UiRect& contentBounds) const;
  glm::vec2 Offset(const glm::vec2& delta) const;
  void SetNormalizedAxis(int axis, float value);
  void SetContentPosition(glm::vec2 p);
  bool LocalPoint(const PointerEventData& d, glm::vec2 screen, glm::vec2& out) const;

  bool dragging_ = false;
  glm::vec2 pointerStart_{0};
  glm::vec2 contentStart_{0};
  glm::vec2 velocity_{0};
  glm::vec2 prevPosition_{0};
  glm::vec2 lastNormalized_{0};
  bool reported_ = false;  // the first frame only records the position
};

}  // namespace Engine::UI
