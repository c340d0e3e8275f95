/*
 * Adds the four path component types to the engine's registry, each under its class name; prefabs
 * find them by these strings, so renaming one breaks the prefabs using it.
 */
#include "frame/ui/paths/PathsComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "frame/ui/paths/BezierLine.h"
#include "frame/ui/paths/Spline.h"
#include "frame/ui/paths/SplinePoint.h"
#include "frame/ui/paths/TestSpline.h"

namespace Lumora {

void RegisterPathsComponents() {
  using Engine::ComponentRegistry;
  ComponentRegistry::Register<SplinePoint>("SplinePoint");
  ComponentRegistry::Register<Spline>("Spline");
  ComponentRegistry::Register<TestSpline>("TestSpline");
  ComponentRegistry::Register<BezierLine>("BezierLine");
}

}  // namespace Lumora
