/*
 * Calls the registration functions of the physics, render, UI and audio modules in turn, keeping
 * no state itself.
 */
#include "engine/core/EngineRegistration.h"

#include "engine/audio/AudioComponents.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UiComponents.h"

namespace Engine {

void RegisterEngineLayer() {
  RegisterPhysicsComponents();
  RegisterRenderComponents();
  RegisterUiComponents();
  RegisterAudioComponents();
}

}  // namespace Engine
