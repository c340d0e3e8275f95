#include "game/race/AutoPilot.h"

#include "engine/physics/Physics.h"
#include "game/race/PhysicsLayer.h"
#include "game/race/press/GroundRule.h"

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
  const GroundRule ground{parachuteHeight, minVelocity, forwardCheckingDistance};
  if (const std::optional<Press> near = ground.Decide(*runner)) {
    finger->held = *near == Press::Down;
    return;
  }
  Engine::Transform& t = GetTransform();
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
