#pragma once
#include <glm/glm.hpp>

#include "engine/reflect/FieldVisitor.h"
#include "game/data/model/ForceVelocity.h"

namespace Zel::Model {

// Race tuning of the runner and the track pieces.
struct Gameplay {
  struct Character {
    struct Movement {
      float touchHoldDuration = 0.1f;
      float walkingAcceleration = 5;
      float walkingSpeed = 5;
      float botWalkingSpeed = 5;
      float botDrag = 0;
      float walkingAngleExtraSpeed = 0;
      ForceVelocity jump;
      ZEL_RECORD(Movement, touchHoldDuration, walkingAcceleration, walkingSpeed, botWalkingSpeed,
                 botDrag, walkingAngleExtraSpeed, jump)
    };
    struct Parachute {
      float minVelocityY = -4;
      glm::vec3 force{0, 10, 0};
      // Seconds a computer runner keeps its canopy open before it lets go and drops.
      float botCanopySeconds = 2;
      ZEL_RECORD(Parachute, minVelocityY, force, botCanopySeconds)
    };
    // A runner thrown off the track: once it is this far below where it last stood, with no
    // floor under it, it is set back there (lifted a little) instead of falling for ever.
    struct Fall {
      float resetDepth = 60;
      float lift = 2;
      ZEL_RECORD(Fall, resetDepth, lift)
    };
    Movement movement;
    Parachute parachute;
    Fall fall;
    ZEL_RECORD(Character, movement, parachute, fall)
  };
  struct WaterPipe {
    float magnetDuration = 0.5f;
    glm::vec3 releaseSpeed{0, 2, 10};
    float rotationVelocity = 0;
    ZEL_RECORD(WaterPipe, magnetDuration, releaseSpeed, rotationVelocity)
  };

  Character character;
  ForceVelocity booster;
  ForceVelocity spring;
  WaterPipe waterPipe;
  ZEL_RECORD(Gameplay, character, booster, spring, waterPipe)
};

}  // namespace Zel::Model
