/*
 * Binds the name "Land" to the land scene's controller, the only entry.
 */
#include "game/meta/MetaComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/meta/Land.h"

namespace Zel {

void RegisterMetaComponents() {
  Engine::ComponentRegistry::Register<Land>("Land");
}

}  // namespace Zel
