/*
 * Runs one runner as a state machine driven by press records. Before each physics step the pending
 * record is applied; the step then checks the ground, rescues a lost fall and moves the body
 * according to State. Presses therefore judge isGrounded as the step before left it. Record stores
 * State, while ChangeState switches the HUD, legs, parachute and sound, and writes State itself
 * only when OnStateChanged has listeners.
 */
#include "game/race/Player.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/util/PerlinNoise.h"
#include "game/data/Config.h"
#include "game/data/factory/Factory.h"
#include "game/race/Hero.h"
#include "game/race/LegManager.h"
#include "game/race/Parachute.h"
#include "game/race/PhysicsLayer.h"
#include "game/race/PlayerCombo.h"
#include "game/race/PlayerHUD.h"
#include "game/race/RaceFeedback.h"
#include "game/race/RaceRandom.h"

namespace Zel {

namespace {
const Model::Character& Body() {
  return Config::StaticData().character;
}
}  // namespace

glm::vec3 Player::CurrentVelocity() const {
  return rigid ? rigid->Velocity() : glm::vec3(0);
}

void Player::SetIsBot(bool isBot) {
  isBot_ = isBot;
  if (combo) combo->IsBot = isBot;
}

// Needs a fall faster than the limit and no backward motion: with a minVelocityY of -5, a runner
// falling at -8 passes and one at -3 does not.
bool Player::CanParachute() const {
  glm::vec3 v = CurrentVelocity();
  return v.y < Config::Gameplay().character.parachute.minVelocityY && v.z >= 0;
}

void Player::OnCreate() {
  hero = GetComponentInChildren<Hero>(true);
  if (hero) {
    Engine::SceneObject* h = hero->GetSceneObject();
    parachute = h->GetComponentInChildren<Parachute>(true);
    legManager = h->GetComponentInChildren<LegManager>(true);
    playerUI = h->GetComponentInChildren<PlayerHUD>(true);
    combo = h->GetComponentInChildren<PlayerCombo>(true);
  }
  rigid = GetComponent<Engine::Rigidbody>();
  audioSource = GetComponent<Engine::AudioSource>();
  if (!coll) coll = GetComponent<Engine::CapsuleCollider>();
  if (audioSource) audioSource->SetLoop(true);
  // SetIsBot may have run while combo was still unset, so the stored flag is handed over here as
  // well.
  if (combo) combo->IsBot = isBot_;
  particles.clear();
  for (size_t i = 0; i < speedParticles.size(); ++i) {
    SpeedParticle p;
    p.particle = speedParticles[i];
    if (i < speedParticleFactors.size()) {
      p.factorStartSpeed = speedParticleFactors[i].x;
      p.factorEmissionRate = speedParticleFactors[i].y;
    }
    if (p.particle) {
      p.defaultStartSpeed = p.particle->startSpeed;
      p.defaultEmissionRate = p.particle->rateOverTime;
    }
    particles.push_back(p);
  }
  Record(StateMode::Ready);
  ChangeState(StateMode::Ready);
  if (playerUI) playerUI->HideAll();
}

void Player::SetCapsuleHeight(float h) {
  if (coll) coll->SetHeight(h);
}

void Player::ChangeState(StateMode state) {
  const auto& height = Body().height;
  switch (state) {
    case StateMode::Ready:
      SetCapsuleHeight(height.withFeet);
      if (legManager) {
        legManager->ChangeState(LegManager::StateMode::Open);
        legManager->ChangeIkState(Leg::StateMode::TPos);
      }
      if (audioSource) audioSource->Stop();
      break;
    case StateMode::Walking:
      if (playerUI) {
        playerUI->ShowAll();
        playerUI->ChangeState(PlayerHUD::PositionState::Normal);
      }
      if (legManager) legManager->ChangeIkState(Leg::StateMode::Targeting);
      if (parachute) parachute->ChangeState(Parachute::StateMode::Close, true);
      if (audioSource) {
        audioSource->SetClip(Factory::Sounds().walk);
        audioSource->Play();
      }
      break;
    case StateMode::Rolling:
      if (playerUI) playerUI->ShowAll();
      if (legManager) legManager->ChangeIkState(Leg::StateMode::TPos);
      if (audioSource) audioSource->Stop();
      break;
    case StateMode::Finished:
      if (legManager) {
        legManager->ChangeState(LegManager::StateMode::Open);
        legManager->ChangeIkState(Leg::StateMode::Targeting);
      }
      if (rigid) rigid->SetVelocity({0, 0, 0});
      if (audioSource) audioSource->Stop();
      break;
  }
  if (!OnStateChanged.Empty()) {
    State = state;
    OnStateChanged.Invoke(state);
  }
}

// Casts one ray from the capsule's centre against the floor layer. A miss keeps the last
// roadTangent, so a runner still Walking off an edge goes on along the old slope.
void Player::GroundCheck() {
  if (!coll) {
    isGrounded = false;
    return;
  }
  Engine::Transform& ct = coll->GetTransform();
  // The ray starts inside the capsule and must first cover its half-height, or the radius if
  // larger: height 2, scale 1, radius 0.5 and rayLength 0.1 give a reach of 1.1.
  float reach = std::max(coll->Height() * 0.5f * ct.LocalScale().y, coll->Radius()) +
                Body().groundChecking.rayLength;
  glm::vec3 dir = glm::normalize(Body().groundChecking.direction);
  glm::vec3 origin = ct.TransformPoint(coll->Center());
  Engine::RaycastHit hit;
  isGrounded = Engine::Physics::Raycast(origin, dir, hit, reach, PhysicsLayer::FloorMask());
  if (isGrounded) {
    // Right crossed with the floor normal points along the road: (1,0,0) with a level (0,1,0)
    // gives (0,0,1). The length check avoids normalizing a near-zero vector when the two are
    // parallel.
    glm::vec3 t = glm::cross(GetTransform().Right(), hit.normal);
    if (glm::length(t) > 1e-6f) roadTangent = glm::normalize(t);
  }
}

// Floor below means an ordinary fall and nothing happens; floor above means the runner went
// through and is lifted back onto it; with neither, it returns to its last footing once deep
// enough.
void Player::FallGuard() {
  if (!rigid || State == StateMode::Finished) return;
  const glm::vec3 p = GetTransform().Position();
  if (isGrounded) {
    lastStood_ = p;
    stood_ = true;
    return;
  }
  const auto& fall = Config::Gameplay().character.fall;
  // Before the first footing there is no place to return to, and a resetDepth of zero or less
  // turns the rescue off.
  if (!stood_ || fall.resetDepth <= 0) return;
  const glm::vec3 v = rigid->Velocity();
  // With a resetDepth of 10 and the last footing at y 2, deep starts at y -8.
  const bool deep = p.y <= lastStood_.y - fall.resetDepth;
  // Falling with no floor left below: deep under the last footing, or under the track itself
  // (a fast landing can carry a runner through the thin floor in one step).
  if (v.y >= 0 && !deep) return;
  Engine::RaycastHit hit;
  if (Engine::Physics::Raycast(p, {0, -1, 0}, hit, Engine::Physics::kMaxReach,
                               PhysicsLayer::FloorMask()))
    return;
  if (Engine::Physics::Raycast(p, {0, 1, 0}, hit, Engine::Physics::kMaxReach,
                               PhysicsLayer::FloorMask())) {
    // Back on top where it went through, still running: nothing of its race is lost.
    rigid->SetPosition(hit.point + glm::vec3(0, fall.lift, 0));
    rigid->SetVelocity({v.x, 0, v.z});
    return;
  }
  if (!deep) return;
  rigid->SetPosition(lastStood_ + glm::vec3(0, fall.lift, 0));
  rigid->SetVelocity({0, 0, 0});
  rigid->SetAngularVelocity({0, 0, 0});
}

// GroundCheck goes first because FallGuard and the switch read isGrounded. The velocity is read
// after FallGuard because a rescue replaces it.
void Player::OnPhysicsStep() {
  GroundCheck();
  FallGuard();
  if (rigid) {
    const auto& movement = Config::Gameplay().character.movement;
    glm::vec3 v = rigid->Velocity();
    switch (State) {
      case StateMode::Ready:
        rigid->SetVelocity({v.x, v.y, 0});
        break;
      case StateMode::Walking: {
        float speed = isBot_ ? movement.botWalkingSpeed : movement.walkingSpeed;
        // The tangent's y is the steepness: with a speed of 10 and a walkingAngleExtraSpeed of 5,
        // a rise of 0.6 aims for 13 and an equal descent for 7.
        glm::vec3 target = roadTangent * (speed + roadTangent.y * movement.walkingAngleExtraSpeed);
        float t =
            std::clamp(Engine::Time::FixedDeltaTime() * movement.walkingAcceleration, 0.0f, 1.0f);
        rigid->SetVelocity(glm::mix(v, target, t));
        const auto& height = Body().height;
        float n =
            Engine::PerlinNoise::Sample(GetTransform().Position().z * height.noiseFrequency, 0);
        // Noise sampled by track position makes the walk bob: with withFeet 2 and noiseAmplitude
        // 0.5, a sample of 0.85 gives a height of 2.1 and one of 0.45 gives 1.9.
        SetCapsuleHeight((n - 0.65f) * height.noiseAmplitude + height.withFeet);
        break;
      }
      case StateMode::Rolling:
        // True only on the step of touchdown, so a runner landing with the pointer still down goes
        // straight back to walking.
        if (!lastIsGrounded && isGrounded && pointerIsDown) {
          Record(StateMode::Walking);
          ChangeState(StateMode::Walking);
        }
        break;
      case StateMode::Finished:
        if (isGrounded) {
          float h = RaceRandom::Get().Float(Body().finishedJumpMin, Body().finishedJumpMax);
          rigid->AddForce({0, h, 0}, Engine::ForceMode::Impulse);
        }
        break;
    }
    glm::vec3 now = rigid->Velocity();
    if (parachute) parachute->Velocity = now;
    if (hero) hero->Velocity = now;
  }
  // Must stay after the switch, whose landing test compares this step with the one before.
  lastIsGrounded = isGrounded;
}

void Player::OnBeforePhysicsStep() {
  const PressRecord step = scripted ? scripted() : press;
  // Cleared before the record is applied, so a press added during that work, or by an OnPressed
  // listener, waits for the next step.
  press = {};
  step.ApplyTo(*this);
  if (!OnPressed.Empty()) OnPressed.Invoke(step);
}

void Player::OnFrame() {
  if (isBot_ || !rigid) return;
  float vz = rigid->Velocity().z;
  for (auto& p : particles) {
    if (!p.particle) continue;
    // Scales from the stored default, since scaling the current value would compound every frame:
    // a default of 5, a factor of 0.1 and a forward speed of 20 give 10.
    p.particle->startSpeed = p.defaultStartSpeed * p.factorStartSpeed * vz;
    p.particle->rateOverTime = p.defaultEmissionRate * p.factorEmissionRate * vz;
  }
}

void Player::OpenParachute() {
  if (parachute) parachute->ChangeState(Parachute::StateMode::Open, true);
  if (playerUI) playerUI->ChangeState(PlayerHUD::PositionState::Top);
}

void Player::PointerIsDown() {
  if (IgnoreInput || State == StateMode::Finished) return;
  pointerIsDown = true;
  SetCapsuleHeight(Body().height.withoutFeet);
  if (hero) hero->ChangeState(Hero::StateMode::NotRotating);
  if (legManager) legManager->ChangeState(LegManager::StateMode::Open);
  if (State == StateMode::Rolling) {
    if (isGrounded) {
      if (rigid) {
        glm::vec3 v = rigid->Velocity();
        // Backward speed is dropped before the jump and forward speed is kept: -3 becomes 0, 5
        // stays 5.
        v.z = std::max(0.0f, v.z);
        rigid->SetVelocity(v);
        const ForceVelocity& jump = Config::Gameplay().character.movement.jump;
        rigid->AddForce(jump.force, Engine::ForceMode::VelocityChange);
        Engine::Transform& t = GetTransform();
        rigid->SetVelocity(jump.ApplyVelocity(rigid->Velocity(), t.Right(), t.Up(), t.Forward()));
      }
      if (!isBot_) RaceFeedback::Play(Factory::Sounds().jump);
    } else if (CanParachute()) {
      OpenParachute();
    }
  } else if (State == StateMode::Ready) {
    Record(StateMode::Walking);
    ChangeState(StateMode::Walking);
  }
}

// Fits the state to the ground while held: off the floor the runner becomes Rolling, and back on
// it Rolling becomes Walking. The parachute is tried on every airborne hold, so it opens once the
// fall gets fast enough.
void Player::PointerHold() {
  if (IgnoreInput || State == StateMode::Finished) return;
  if (!isGrounded) {
    if (State != StateMode::Rolling) {
      Record(StateMode::Rolling);
      ChangeState(StateMode::Rolling);
    }
    if (CanParachute()) OpenParachute();
  } else if (State == StateMode::Rolling) {
    Record(StateMode::Walking);
    ChangeState(StateMode::Walking);
  }
}

void Player::PointerIsUp() {
  if (State == StateMode::Ready || State == StateMode::Finished) return;
  // Keeps the touchdown test in OnPhysicsStep from putting a released runner back into Walking.
  pointerIsDown = false;
  Record(StateMode::Rolling);
  ChangeState(StateMode::Rolling);
  SetCapsuleHeight(Body().height.withoutFeet);
  if (hero) hero->state = Hero::StateMode::Rotating;
  if (legManager) legManager->ChangeState(LegManager::StateMode::Close);
  if (parachute) parachute->ChangeState(Parachute::StateMode::Close, true);
  if (playerUI) playerUI->ChangeState(PlayerHUD::PositionState::Normal);
}

void Player::StandBy() {
  if (State == StateMode::Ready || State == StateMode::Finished) return;
  PointerIsUp();
  ChangeState(StateMode::Ready);
}

void Player::WaterPipeEntered(float velocityFactor) {
  // Goes first because it can set the hero to Rotating, which would undo the RotatingFake chosen
  // below.
  PointerIsUp();
  IgnoreInput = true;
  if (hero) {
    hero->FakeVelocity = velocityFactor;
    hero->state = Hero::StateMode::RotatingFake;
  }
  if (combo) combo->CanCombo = false;
}

void Player::WaterPipeExit() {
  IgnoreInput = false;
  if (hero) hero->state = Hero::StateMode::Rotating;
  if (combo) combo->CanCombo = true;
}

void Player::LevelEndEnteryCollided() {
  LevelEndEntered = true;
  if (combo) combo->CanCombo = false;
  if (!isBot_) RaceFeedback::Play(Factory::Sounds().endLine);
}

void Player::LevelEndScoreCollided() {
  // Later contacts are ignored, so the finish and its sound happen once.
  if (State == StateMode::Finished) return;
  if (!isBot_) RaceFeedback::Play(Factory::Sounds().levelEndGem);
  Record(StateMode::Finished);
  ChangeState(StateMode::Finished);
}

void Player::SetRank(int rank) {
  if (playerUI) playerUI->SetRank(rank);
}

}  // namespace Zel
