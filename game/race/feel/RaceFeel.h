#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/ParticleSystem.h"

namespace Zel {

class Player;

// The race's game feel for the player's runner, read from what the race already does (state,
// ground contact, velocity, finish, combo) and shown only in the picture: squash and stretch
// of the hero's body, a short hold of the camera at big moments, capped camera shake and
// speed lines. It never writes to the runner, its body or the random generator of the race.
class RaceFeel : public Engine::Component {
 public:
  // The current instance (one per playground), none outside races.
  static RaceFeel* Current();

  // The camera holds while this is true (unscaled time).
  bool Frozen() const;
  // Offset to add to the camera this frame.
  glm::vec3 ShakeOffset() const { return shake_; }
  // The squash factor shown now: above 1 stretched, below 1 squashed.
  float Shape() const { return shape_; }
  float FreezeLeft() const;

  void Freeze(float seconds);
  void Shake(float strength);

  void OnCreate() override;
  void OnLateFrame() override;
  void OnDestroy() override;

 private:
  void Follow(Player& p);
  void ShapeBody(float dt);
  void ShakeCamera(float dt);
  void SpeedLines(Player& p);
  Engine::Transform* SquashPivot(Player& p);

  // A reference, not an address: the next race's runner may be made where the last one was.
  Engine::Ref<Player> tracked_;
  Engine::Transform* pivot_ = nullptr;
  Engine::Ref<Engine::ParticleSystem> lines_;
  bool wasGrounded_ = true;
  bool wasAcross_ = false;
  bool wasFinished_ = false;
  bool wasCombo_ = false;
  bool seen_ = false;
  glm::vec3 lastVelocity_{0};
  float fall_ = 0;  // fastest downward speed while airborne
  double freezeUntil_ = -1;
  float shapeTarget_ = 1, shape_ = 1, shapeAge_ = 1;
  float shakeAge_ = 1, shakeStrength_ = 0, shakeSpan_ = 0.1f;
  glm::vec3 shake_{0};
};

}  // namespace Zel
