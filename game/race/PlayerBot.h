#pragma once
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/race/Player.h"

namespace Zel {

// Drives a computer runner with the same press, hold and release a finger gives: walks when
// slow on level or rising ground and before a rise, rolls downhill, and mostly holds when high
// in the air, for a short while under an open canopy. A bot too far ahead of the player's runner
// stands by; once the player's runner is across the line, a bot short of it hurries. What it
// decides goes into the runner's press record, acted on at the next step.
class PlayerBot : public Engine::Component {
 public:
  using State = Press;

  State state = State::Up;
  Engine::Ref<Player> player;
  bool canParachute = true;
  float parachuteHeight = 3;
  float forwardCheckingDistance = 0.5f;
  float minVelocity = 3;
  float maxDistance = 10;
  // Time under the open canopy in this flight; once spent, the bot drops until it lands.
  float canopyTime = 0;
  bool canopySpent = false;

  void PointerDown();
  void PointerUp();

  void OnStart() override;
  void OnPhysicsStep() override;

 private:
  Engine::Routine Redraw();
  void Hurry();
};

}  // namespace Zel
