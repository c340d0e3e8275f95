/*
 * Adds the two UI particle component types to the engine's registry under the same names as their
 * classes.
 */
#include "frame/ui/particles/FrameUiParticleComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "frame/ui/particles/UiParticle.h"
#include "frame/ui/particles/UiSimpleParticle.h"

namespace Lumora {

void RegisterUiParticleComponents() {
  Engine::ComponentRegistry::Register<UiSimpleParticle>("UiSimpleParticle");
  Engine::ComponentRegistry::Register<UiParticle>("UiParticle");
}

}  // namespace Lumora
