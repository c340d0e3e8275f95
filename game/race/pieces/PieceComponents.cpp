/*
 * Registers eight track piece types, each under a string equal to its class name. The string is a
 * separate literal, so renaming a class leaves the registered name as it was until the literal is
 * changed too.
 */
#include "game/race/pieces/PieceComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/race/pieces/Booster.h"
#include "game/race/pieces/ColliderEvents.h"
#include "game/race/pieces/Effector.h"
#include "game/race/pieces/IgnoreInput.h"
#include "game/race/pieces/MassModifier.h"
#include "game/race/pieces/Obstacle.h"
#include "game/race/pieces/Spring.h"
#include "game/race/pieces/WaterPipe.h"

namespace Zel {

void RegisterPieceComponents() {
  using Engine::ComponentRegistry;
  ComponentRegistry::Register<Booster>("Booster");
  ComponentRegistry::Register<Spring>("Spring");
  ComponentRegistry::Register<WaterPipe>("WaterPipe");
  ComponentRegistry::Register<MassModifier>("MassModifier");
  ComponentRegistry::Register<IgnoreInput>("IgnoreInput");
  ComponentRegistry::Register<Obstacle>("Obstacle");
  ComponentRegistry::Register<Effector>("Effector");
  ComponentRegistry::Register<ColliderEvents>("ColliderEvents");
}

}  // namespace Zel
