#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace Engine {

class Canvas;

// Sets its canvas's scale factor: a constant, or scaled so that the reference resolution fits the
// screen, matching the width (0), the height (1) or a blend of both on a logarithmic scale.
class CanvasScaler : public Component {
 public:
  enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  float scaleFactor = 1.0f;
  glm::vec2 referenceResolution{1080.0f, 1920.0f};
  float matchWidthOrHeight = 0.0f;
  ZEL_FIELDS(Component, uiScaleMode, scaleFactor, referenceResolution, matchWidthOrHeight)

  // The scale for a screen of this size in pixels.
  float ScaleFor(const glm::vec2& screen) const;
  void Apply(Canvas& canvas) const;

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
};

}  // namespace Engine
