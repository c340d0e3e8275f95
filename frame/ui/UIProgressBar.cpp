/*
 * Sizes the bar's rectangle horizontally in proportion to a value and its maximum, ignoring calls
 * that have nothing to scale by.
 */
#include "frame/ui/UIProgressBar.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace Lumora {

namespace {
bool NearZero(float v) {
  return std::abs(v) < 1e-6f;
}
}  // namespace

void UIProgressBar::Set(float value, float maxValue) {
  Engine::RectTransform* rect = rectTransform();
  if (!rect) return;
  if (initwidth <= 0) initwidth = rect->Size().x;
  if (NearZero(maxValue) || NearZero(initwidth)) return;
  // With initwidth 200, Set(3, 4) gives 150 and Set(5, 4) stops at 200.
  const float width = std::clamp(initwidth * value / maxValue, 0.0f, initwidth);
  if (std::isnan(width)) return;
  rect->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Horizontal, width);
}

}  // namespace Lumora
