#pragma once
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/data/factory/IRunner.h"
#include "game/race/press/PressRecord.h"

namespace Zel {

class Hero;
class LegManager;
class Parachute;
class PlayerHUD;
class PlayerCombo;

// The racer, the player's own and every computer runner alike: stands until first pressed,
// walks while held, rolls when released, jumps when pressed while rolling on the ground, opens
// its parachute when held while falling fast, and hops once finished.
class Player : public Engine::Component, public IRunner {
 public:
  enum class StateMode { Ready = 0, Walking = 1, Rolling = 2, Finished = 3 };

  // A particle effect whose start speed and emission follow the forward speed.
  struct SpeedParticle {
    Engine::Ref<Engine::ParticleSystem> particle;
    float factorStartSpeed = 1;
    float factorEmissionRate = 1;
    float defaultStartSpeed = 0;
    float defaultEmissionRate = 0;
  };

  Engine::Ref<Engine::CapsuleCollider> coll;
  std::vector<Engine::Ref<Engine::ParticleSystem>> speedParticles;
  // Per speed particle: x the start-speed factor, y the emission factor (1 when missing).
  std::vector<glm::vec2> speedParticleFactors;
  ZEL_FIELDS(Engine::Component, coll, speedParticles, speedParticleFactors)

  Engine::Event<StateMode> OnStateChanged;
  StateMode State = StateMode::Ready;
  std::vector<SpeedParticle> particles;
  Engine::Ref<Parachute> parachute;
  Engine::Ref<LegManager> legManager;
  Engine::Ref<PlayerHUD> playerUI;
  Engine::Ref<PlayerCombo> combo;
  Engine::Ref<Hero> hero;
  Engine::Ref<Engine::Rigidbody> rigid;
  Engine::Ref<Engine::AudioSource> audioSource;
  bool isGrounded = false;
  bool lastIsGrounded = false;
  glm::vec3 roadTangent{0};
  bool pointerIsDown = false;
  bool IgnoreInput = false;
  bool LevelEndEntered = false;
  // The presses for the next step: the runner's driver adds to them (the finger between frames,
  // a bot in its physics step), and the runner acts on them at the start of the next step,
  // before anything of that step moves.
  PressRecord press;
  // While set, it gives each step's record instead (a replay), and what drivers add is dropped.
  std::function<PressRecord()> scripted;
  // Told the record the runner acted on, every physics step.
  Engine::Event<const PressRecord&> OnPressed;

  glm::vec3 CurrentVelocity() const;
  bool IsBot() const { return isBot_; }
  void SetIsBot(bool isBot) override;
  bool CanParachute() const;

  void PointerIsDown();
  void PointerHold();
  void PointerIsUp();
  void StandBy();
  void ChangeState(StateMode state);
  void WaterPipeEntered(float velocityFactor);
  void WaterPipeExit();
  void LevelEndEnteryCollided();
  void LevelEndScoreCollided();
  void SetRank(int rank);

  void OnCreate() override;
  void OnPhysicsStep() override;
  void OnBeforePhysicsStep() override;
  void OnFrame() override;

 private:
  void Record(StateMode state) { State = state; }
  void SetCapsuleHeight(float h);
  void GroundCheck();
  void FallGuard();
  void OpenParachute();
  bool isBot_ = false;
  bool stood_ = false;
  glm::vec3 lastStood_{0};
};

}  // namespace Zel
