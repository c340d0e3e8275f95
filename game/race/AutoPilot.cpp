#include "game/race/AutoPilot.h"

#include "engine/physics/Physics.h"
#include "game/race/PhysicsLayer.h"

namespace Zel {

namespace {
constexpr float kLandingReach = 40;
}  // namespace

AutoPilot* AutoPilot::Attach(Player* runner, const glm::vec2& at) {
  if (!runner) return nullptr;
  auto* pilot = runner->GetSceneObject()->AddComponent<AutoPilot>();
  pilot->finger->at = at;
  Engine::Input::SetSource(pilot->finger);
  return pilot;
}

void AutoPilot::OnPhysicsStep() {
  auto* runner = GetComponent<Player>();
  if (!runner) return;
  if (runner->State == Player::StateMode::Finished) {
    finger->held = false;
    return;
  }
  Engine::Transform& t = GetTransform();
  Engine::RaycastHit hit;
  if (Engine::Physics::Raycast(t.Position(), {0, -1, 0}, hit, parachuteHeight,
                               PhysicsLayer::FloorMask())) {
    if (runner->CurrentVelocity().z < minVelocity && hit.normal.z < 0.2f) {
      finger->held = true;
      return;
    }
    finger->held = Engine::Physics::Raycast(t.Position(), t.Forward(), forwardCheckingDistance,
                                            PhysicsLayer::FloorMask());
    return;
  }
  // High in the air: press while falling fast, which opens the parachute, and let go once it
  // has slowed the fall, so the runner always comes back down to the track.
  // Over nothing to land on, the parachute would only carry it further away.
  if (runner->CanParachute() &&
      Engine::Physics::Raycast(t.Position(), {0, -1, 0}, kLandingReach, PhysicsLayer::FloorMask()))
    finger->held = true;
  else if (runner->CurrentVelocity().y > releaseVelocityY)
    finger->held = false;
}

}  // namespace Zel
