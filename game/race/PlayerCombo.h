#pragma once
#include "engine/core/Component.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animation.h"
#include "engine/render/ParticleSystem.h"
#include "game/race/PlayerHUD.h"

namespace Zel {

// The runner's combo gauge: fills while the runner moves forward fast, drains otherwise; when
// full it gives a timed push.
class PlayerCombo : public Engine::Component {
 public:
  Engine::Ref<Engine::ParticleSystem> particle;
  Engine::Ref<Engine::Animation> animator;
  ZEL_FIELDS(Engine::Component, particle, animator)

  Engine::Ref<PlayerHUD> playerUI;
  Engine::Ref<Engine::Rigidbody> rigid;
  float value = 0;
  bool done = false;
  bool isOnCombo = false;
  int lastVibrationIndex = -1;
  bool increasing = false;
  bool IsBot = false;
  bool CanCombo = true;

  float Value() const { return value; }
  void SetValue(float v);
  void StartCombo();
  void StopCombo();
  void ComboIsEmpty() { done = false; }

  void OnStart() override;
  void OnFrame() override;
  void OnPhysicsStep() override;

 private:
  Engine::Routine StopAfter(double seconds);
};

}  // namespace Zel
