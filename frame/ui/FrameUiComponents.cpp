/*
 * Binds component names to their C++ types in the engine's registry, through one function that has
 * to run before anything looks these components up by name. Changing a string here breaks data
 * that still uses the old name.
 */
#include "frame/ui/FrameUiComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "frame/ui/FitToWidthProjection.h"
#include "frame/ui/SequentialAnimation.h"
#include "frame/ui/SimpleAnimation.h"
#include "frame/ui/UIColorAnimation.h"
#include "frame/ui/UIDragable.h"
#include "frame/ui/UIProgressBar.h"
#include "frame/ui/UIScrollOptimizer.h"
#include "frame/ui/UiShowHide.h"
#ifdef ZEL_HAS_UI_PARTICLES
#include "frame/ui/UiJuicyButton.h"
#endif

namespace Lumora {

void RegisterFrameUiComponents() {
  using Engine::ComponentRegistry;
  ComponentRegistry::Register<UiShowHide>("UiShowHide");
  ComponentRegistry::Register<UIProgressBar>("UIProgressBar");
  ComponentRegistry::Register<UIDragable>("UIDragable");
  ComponentRegistry::Register<UIScrollOptimizer>("UIScrollOptimizer");
  ComponentRegistry::Register<UIColorAnimation>("UIColorAnimation");
  ComponentRegistry::Register<SimpleAnimation>("SimpleAnimation");
  ComponentRegistry::Register<SequentialAnimation>("SequentialAnimation");
  ComponentRegistry::Register<FitToWidthProjection>("FitToWidthProjection");
#ifdef ZEL_HAS_UI_PARTICLES
  // Registered under the same macro that guards its include; without it the type is not declared
  // here, so both guards must change together.
  ComponentRegistry::Register<UiJuicyButton>("UiJuicyButton");
#endif
}

}  // namespace Lumora
