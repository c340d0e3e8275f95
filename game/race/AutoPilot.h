#pragma once
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/input/Input.h"
#include "game/race/Player.h"

namespace Zel {

// Plays the player's runner by the bots' ground rule (except in the air, where it only brakes a
// fast fall with the parachute), through the same path a finger takes: it
// decides each physics step whether the finger should be down, and its input source reports
// that finger on the touch control at the start of the next frame.
class AutoPilot : public Engine::Component {
 public:
  class Finger : public Engine::InputSource {
   public:
    bool held = false;
    glm::vec2 at{0};
    void Poll(Engine::InputFrame& frame) override {
      frame.pointerHeld = held;
      frame.pointerPosition = at;
    }
  };

  float parachuteHeight = 4;
  float forwardCheckingDistance = 0.5f;
  float minVelocity = 6;
  // Under the parachute, the vertical speed at which the finger lets go.
  float releaseVelocityY = -2;
  ZEL_FIELDS(Engine::Component, parachuteHeight, forwardCheckingDistance, minVelocity,
             releaseVelocityY)

  // The finger this pilot moves; installed as the input source by Attach.
  std::shared_ptr<Finger> finger = std::make_shared<Finger>();

  // Puts a pilot on the runner and its finger in the input facade, pressing at screen point at.
  static AutoPilot* Attach(Player* runner, const glm::vec2& at);

  void OnPhysicsStep() override;
};

}  // namespace Zel
