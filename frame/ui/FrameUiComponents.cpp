#include "frame/ui/FrameUiComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "frame/ui/UIProgressBar.h"
#include "frame/ui/UiShowHide.h"

namespace Lumora {

void RegisterFrameUiComponents() {
  using Engine::ComponentRegistry;
  ComponentRegistry::Register<UiShowHide>("UiShowHide");
  ComponentRegistry::Register<UIProgressBar>("UIProgressBar");
}

}  // namespace Lumora
