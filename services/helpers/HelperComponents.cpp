/*
 * Ties the name "AutoRotate" to its component type in the engine's registry.
 */
#include "services/helpers/HelperComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "services/helpers/AutoRotate.h"

namespace Infrastructure {

void RegisterHelperComponents() {
  Engine::ComponentRegistry::Register<AutoRotate>("AutoRotate");
}

}  // namespace Infrastructure
