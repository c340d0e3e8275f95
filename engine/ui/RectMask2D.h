#pragma once
#include "engine/core/Component.h"
#include "engine/ui/UiNodeCache.h"

namespace Engine::UI {

// Clips every graphic on this object and below it to this rectangle (the rectangle's bounds in
// the canvas's space), for drawing and for rays. Nested masks intersect.
class RectMask2D : public Component {
 public:
  void OnCreate() override { UiNodeCache::Invalidate(); }
  void OnEnable() override { UiNodeCache::Invalidate(); }
  void OnDisable() override { UiNodeCache::Invalidate(); }
  void OnDestroy() override { UiNodeCache::Invalidate(); }
};

}  // namespace Engine::UI
