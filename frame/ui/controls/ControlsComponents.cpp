/*
 * Ties three on-screen control types to the names the component registry knows them by. The names
 * are plain strings, so renaming a class does not change them.
 */
#include "frame/ui/controls/ControlsComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "frame/ui/controls/InputScreenButton.h"
#include "frame/ui/controls/InputScreenJoystick.h"
#include "frame/ui/controls/InputScreenSteering.h"

namespace Lumora {

void RegisterControlsComponents() {
  using Engine::ComponentRegistry;
  ComponentRegistry::Register<InputScreenButton>("InputScreenButton");
  ComponentRegistry::Register<InputScreenJoystick>("InputScreenJoystick");
  ComponentRegistry::Register<InputScreenSteering>("InputScreenSteering");
}

}  // namespace Lumora
