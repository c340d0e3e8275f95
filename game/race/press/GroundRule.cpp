#include "game/race/press/GroundRule.h"

#include "engine/physics/Physics.h"
#include "game/race/PhysicsLayer.h"
#include "game/race/Player.h"

namespace Zel {

std::optional<Press> GroundRule::Decide(const Player& runner) const {
  const Engine::Transform& t = runner.GetTransform();
  Engine::RaycastHit hit;
  if (!Engine::Physics::Raycast(t.Position(), {0, -1, 0}, hit, reach, PhysicsLayer::FloorMask()))
    return std::nullopt;
  // Slow and the ground not a steep downhill: walk.
  if (runner.CurrentVelocity().z < minVelocity && hit.normal.z < 0.2f) return Press::Down;
  // Walk up a rise; roll where nothing rises ahead.
  return Engine::Physics::Raycast(t.Position(), t.Forward(), forwardReach,
                                  PhysicsLayer::FloorMask())
             ? Press::Down
             : Press::Up;
}

}  // namespace Zel
