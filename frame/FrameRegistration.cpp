#include "frame/FrameRegistration.h"

#include "engine/core/EngineRegistration.h"
#include "frame/FrameComponents.h"
#include "frame/console/ConsoleComponents.h"
#include "frame/ui/FrameUiComponents.h"
#include "frame/ui/controls/ControlsComponents.h"
#include "frame/ui/paths/PathsComponents.h"

namespace Lumora {

void RegisterFrameLayer() {
  Engine::RegisterEngineLayer();
  RegisterFrameComponents();
  // The main screen is built from the UI kit's transitions and bar.
  RegisterFrameUiComponents();
  RegisterControlsComponents();
  RegisterPathsComponents();
  RegisterConsoleComponents();
}

void RegisterFrameLayerStartupHooks() {
  RegisterFrameStartupHooks();
}

}  // namespace Lumora
