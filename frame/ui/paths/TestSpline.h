#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "frame/ui/paths/Spline.h"

namespace Lumora {

// Rides a spline: every frame its object stands at `distance` along it, looking along the path
// with the path's up direction. Handy to check a path by eye.
class TestSpline : public Engine::Component {
 public:
  Engine::Ref<Spline> spline;
  float distance = 0;
  ZEL_FIELDS(Engine::Component, spline, distance)

  void OnFrame() override;
};

}  // namespace Lumora
