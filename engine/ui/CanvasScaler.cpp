/*
 * Works out a scale from the screen size and the reference resolution, and writes it to the canvas
 * when Apply is called.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiNodeCache.h"

namespace Engine {

void CanvasScaler::OnCreate() {
  UiNodeCache::Invalidate();
}
void CanvasScaler::OnEnable() {
  UiNodeCache::Invalidate();
}
void CanvasScaler::OnDisable() {
  UiNodeCache::Invalidate();
}
void CanvasScaler::OnDestroy() {
  UiNodeCache::Invalidate();
}

float CanvasScaler::ScaleFor(const glm::vec2& screen) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
  // Sizes of zero or less have no usable ratio or logarithm.
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0)
    return 1.0f;
  float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  float w = std::log2(screen.x / referenceResolution.x);
  float h = std::log2(screen.y / referenceResolution.y);
  // Opposite ratios cancel out: twice the width and half the height give w = 1 and h = -1, so a
  // match of 0.5 yields a scale of 1, where a plain average would give 1.25.
  return std::exp2(w + (h - w) * match);
}

void CanvasScaler::Apply(Canvas& canvas) const {
  canvas.SetScaleFactor(
      ScaleFor({static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())}));
}

}  // namespace Engine
