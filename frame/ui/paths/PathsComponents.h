#pragma once

namespace Lumora {

// Registers the path components (SplinePoint, Spline, TestSpline, BezierLine) by name, for
// prefabs and cloning.
void RegisterPathsComponents();

}  // namespace Lumora
