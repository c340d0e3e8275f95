#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/RefField.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"

namespace Engine::UI {

// The tints a control shows on its target graphic by state.
struct ColorBlock {
  glm::vec4 normalColor{1, 1, 1, 1};
  glm::vec4 highlightedColor{0.961f, 0.961f, 0.961f, 1};
  glm::vec4 pressedColor{0.784f, 0.784f, 0.784f, 1};
  glm::vec4 selectedColor{0.961f, 0.961f, 0.961f, 1};
  glm::vec4 disabledColor{0.784f, 0.784f, 0.784f, 0.502f};
  float colorMultiplier = 1.0f;
  float fadeDuration = 0.1f;
  ZEL_RECORD(ColorBlock, normalColor, highlightedColor, pressedColor, selectedColor, disabledColor,
             colorMultiplier, fadeDuration)
};

// Base of the controls: an interactable flag (combined with the canvas groups above), and a
// tint of the target graphic for the normal, pressed and disabled states.
class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
 public:
  enum class Transition { None = 0, ColorTint = 1 };

  bool interactable = true;
  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  Ref<Graphic> targetGraphic;  // the own graphic when not set
  ZEL_FIELDS(Component, interactable, transition, colors, targetGraphic)

  // Interactable itself, active, and allowed by every canvas group above.
  bool IsInteractable() const;
  bool IsPressed() const { return pressed_; }
  void SetInteractable(bool value) { interactable = value; }
  Graphic* TargetGraphic() const;

  void OnCreate() override;
  void OnDisable() override;
  void OnLateFrame() override;
  void OnPointerDown(PointerEventData& data) override;
  void OnPointerUp(PointerEventData& data) override;

 protected:
  void ApplyTint();

 private:
  bool pressed_ = false;
};

}  // namespace Engine::UI
