#pragma once
#include "engine/core/Component.h"

namespace Lumora {

// A marker of a spline's path: its position, forward and up directions shape the curve. Markers
// are objects below the spline, in path order.
class SplinePoint : public Engine::Component {
 public:
  bool autoPower = true;  // tangent length from the distance to the neighbour marker
  float power = 1;        // the tangent length when autoPower is off
  ZEL_FIELDS(Engine::Component, autoPower, power)
};

}  // namespace Lumora
