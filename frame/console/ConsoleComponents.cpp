#include "frame/console/ConsoleComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "frame/console/Console.h"

namespace Lumora {

void RegisterConsoleComponents() {
  Engine::ComponentRegistry::Register<Console>("Console");
}

}  // namespace Lumora
