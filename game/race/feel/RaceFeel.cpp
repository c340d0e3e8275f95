/*
 * Watches the player's runner once per late frame and turns changes in its state into effects.
 * Follow compares this frame with the last and sets off shapes, shakes and freezes; ShapeBody,
 * ShakeCamera and SpeedLines then play them out in the same frame. Effects run on unscaled time,
 * so they go on when game time slows. A change of runner resets what was remembered, so nothing
 * carries over from the previous one.
 */
#include "game/race/feel/RaceFeel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/race/Hero.h"
#include "game/race/Player.h"
#include "game/race/PlayerCombo.h"
#include "game/race/Playground.h"
#include "game/race/feel/RaceFeelConfig.h"

namespace Zel {

namespace {
RaceFeel*& Slot() {
  static RaceFeel* current = nullptr;
  return current;
}
constexpr float kPi = 3.14159265f;
}  // namespace

RaceFeel* RaceFeel::Current() {
  return Slot();
}

void RaceFeel::OnCreate() {
  Slot() = this;
}

void RaceFeel::OnDestroy() {
  // A newer instance may have taken the slot already; it must not be cleared by the older one.
  if (Slot() == this) Slot() = nullptr;
  // The lines hang under the camera, not under this object, so they have to be destroyed
  // separately.
  if (lines_) Engine::World::Get().Destroy(lines_->GetSceneObject());
}

bool RaceFeel::Frozen() const {
  return Engine::Time::UnscaledTime() < freezeUntil_;
}

float RaceFeel::FreezeLeft() const {
  return static_cast<float>(std::max(0.0, freezeUntil_ - Engine::Time::UnscaledTime()));
}

void RaceFeel::Freeze(float seconds) {
  if (seconds <= 0) return;
  seconds =
      std::clamp(seconds, RaceFeelConfig::kMinFreezeSeconds, RaceFeelConfig::kMaxFreezeSeconds);
  freezeUntil_ = std::max(freezeUntil_, Engine::Time::UnscaledTime() + seconds);
}

void RaceFeel::Shake(float strength) {
  const RaceFeelConfig& c = RaceFeelConfig::Instance();
  // A new hit replaces a weaker one still ringing, never lengthens the shake past the cap.
  if (shakeAge_ < shakeSpan_ && strength <= shakeStrength_) return;
  // ShakeCamera halves the strength and stops at 1.5, so 3 is already the largest shake.
  shakeStrength_ = std::min(strength, 3.0f);
  shakeSpan_ = std::clamp(c.shakeSeconds, 0.0f, RaceFeelConfig::kMaxShakeSeconds);
  shakeAge_ = 0;
}

Engine::Transform* RaceFeel::SquashPivot(Player& p) {
  // Made once per runner, at the first change of shape; null while the runner has no hero or
  // visual to squash.
  if (pivot_) return pivot_;
  Hero* hero = p.hero.Get();
  Engine::SceneObject* visual = hero ? hero->rotatableVisual.Get() : nullptr;
  if (!visual || !visual->GetTransform().Parent()) return nullptr;
  // The body spins while rolling, so it is squashed from a parent that does not: a pivot put
  // between the hero and its visual, which holds nothing but meshes.
  Engine::Transform* parent = visual->GetTransform().Parent();
  Engine::SceneObject* pivot = Engine::SceneObject::Create("Squash", parent->GetSceneObject());
  pivot->GetTransform().SetLocalPosition(visual->GetTransform().LocalPosition());
  visual->GetTransform().SetParent(&pivot->GetTransform(), true);
  pivot_ = &pivot->GetTransform();
  return pivot_;
}

void RaceFeel::Follow(Player& p) {
  const RaceFeelConfig& c = RaceFeelConfig::Instance();
  const glm::vec3 v = p.CurrentVelocity();
  const bool grounded = p.isGrounded;
  const bool finished = p.State == Player::StateMode::Finished;
  const bool combo = p.combo && p.combo->isOnCombo;
  // The first look only records the state, so a runner met in mid-air or past the line sets off
  // nothing.
  if (!seen_) {
    seen_ = true;
    wasGrounded_ = grounded;
    wasAcross_ = p.LevelEndEntered;
    wasFinished_ = finished;
    wasCombo_ = combo;
    lastVelocity_ = v;
  }
  // The peak is kept because the contact may already have stopped the fall by the frame that sees
  // the landing.
  if (!grounded) fall_ = std::max(fall_, -v.y);
  // Needs upward speed, so rolling off an edge does not count as a take-off.
  if (wasGrounded_ && !grounded && v.y > 1.5f && !finished) {
    shapeTarget_ = 1 + c.stretch;
    shapeAge_ = 0;
  }
  if (!wasGrounded_ && grounded && fall_ >= c.minLandingSpeed) {
    // With the default settings a fall of 4.5 m/s gives k = 0.5 and a target of 1 - 0.3 * 0.5 =
    // 0.85.
    const float k = std::clamp(fall_ / std::max(0.1f, c.squashSpeed), 0.0f, 1.0f);
    shapeTarget_ = 1 - c.squash * k;
    shapeAge_ = 0;
  }
  if (grounded) fall_ = 0;
  // Frames in which game time stands still are not judged as impacts.
  if (Engine::Time::DeltaTime() > 0) {
    const float change = glm::length(v - lastVelocity_);
    // By default a change of 14 m/s in a frame gives strength 2, which is shakeMeters in full.
    if (c.hardImpact > 0 && change >= c.hardImpact) Shake(change / c.hardImpact);
  }
  // Each freeze fires on the frame its flag turns true, not for as long as it stays true.
  if (p.LevelEndEntered && !wasAcross_) Freeze(c.freezeFinish);
  if (finished && !wasFinished_) Freeze(c.freezeEndZone);
  if (combo && !wasCombo_) Freeze(c.freezeCombo);
  // Must stay after the comparisons above, which need last frame's values.
  wasGrounded_ = grounded;
  wasAcross_ = p.LevelEndEntered;
  wasFinished_ = finished;
  wasCombo_ = combo;
  lastVelocity_ = v;
}

void RaceFeel::ShapeBody(float dt) {
  const RaceFeelConfig& c = RaceFeelConfig::Instance();
  const float span = std::max(0.05f, c.shapeSeconds);
  // Held during a freeze, like the rest of the picture.
  if (!Frozen()) shapeAge_ = std::min(span, shapeAge_ + dt);
  // Runs from 0 to 1. Halfway through a full squash to 0.7 the cosine is negative and the body
  // stands at about 1.05; at 1 it is exactly round.
  const float u = shapeAge_ / span;
  // Out of shape at once, then back with a small wobble past round.
  shape_ = 1 + (shapeTarget_ - 1) * (1 - u) * (1 - u) * std::cos(u * kPi * 1.5f);
  // No pivot is made while the body is at rest; once there is one it is written every frame, so it
  // also gets the final round scale.
  if (pivot_ || shapeAge_ < span) {
    if (Engine::Transform* t = tracked_ ? SquashPivot(*tracked_.Get()) : nullptr) {
      // Keeps the volume: stretched to 1.22, the sides shrink to about 0.905. The floor of 0.2
      // keeps the root away from zero.
      const float side = 1 / std::sqrt(std::max(0.2f, shape_));
      t->SetLocalScale({side, shape_, side});
    }
  }
}

void RaceFeel::ShakeCamera(float dt) {
  shakeAge_ += dt;
  // A span of 0 also ends here, before the division below.
  if (shakeAge_ >= shakeSpan_ || shakeStrength_ <= 0) {
    shake_ = glm::vec3(0);
    return;
  }
  const RaceFeelConfig& c = RaceFeelConfig::Instance();
  const float fade = 1 - shakeAge_ / shakeSpan_;
  const float a = c.shakeMeters * std::min(shakeStrength_ / 2, 1.5f) * fade;
  // Fixed frequencies instead of random numbers: the race's generator is left alone.
  shake_ = a * glm::vec3(std::sin(shakeAge_ * 97.0f), std::sin(shakeAge_ * 131.0f + 1.3f),
                         0.5f * std::sin(shakeAge_ * 71.0f + 2.1f));
}

void RaceFeel::SpeedLines(Player& p) {
  Engine::Camera* cam = Engine::Camera::Main();
  if (!cam) return;
  if (!lines_) {
    Engine::SceneObject* o = Engine::SceneObject::Create("SpeedLines", cam->GetSceneObject());
    o->GetTransform().SetLocalPosition({0, 0, 16});
    o->GetTransform().SetLocalEulerAngles({0, 180, 0});  // streaming towards the camera
    Engine::ParticleSystem* ps = o->AddComponent<Engine::ParticleSystem>();
    ps->looping = true;
    ps->playOnAwake = true;
    // Silent until the rate is set from the runner's speed below.
    ps->rateOverTime = 0;
    ps->startLifetime = 0.45f;
    ps->startSpeed = 34;
    ps->startSize = 0.07f;
    ps->endSizeFactor = 0.6f;
    ps->coneAngle = 0;
    ps->shapeRadius = 5;
    ps->maxParticles = 200;
    ps->startColor = {1, 1, 1, 0.55f};
    ps->endColor = {1, 1, 1, 0};
    ps->randomSeed = 7;
    lines_ = ps;
  }
  const RaceFeelConfig& c = RaceFeelConfig::Instance();
  const float span = std::max(1.0f, c.speedLinesFull - c.speedLinesFrom);
  // By default 23 m/s forward is halfway between 16 and 30, so 30 lines per second.
  const float k = std::clamp((p.CurrentVelocity().z - c.speedLinesFrom) / span, 0.0f, 1.0f);
  lines_->rateOverTime = p.State == Player::StateMode::Finished ? 0 : c.speedLinesRate * k;
}

void RaceFeel::OnLateFrame() {
  Player* p = Playground::player.Get();
  if (p != tracked_.Get()) {
    // A new race or runner: start from its own state.
    tracked_ = p;
    // The old pivot belongs to the previous runner's hero; the new one gets its own when first
    // squashed.
    pivot_ = nullptr;
    seen_ = false;
    fall_ = 0;
    shapeTarget_ = shape_ = 1;
    shapeAge_ = 1;
    // Longer than any shake span, so no old shake goes on.
    shakeAge_ = 1;
    freezeUntil_ = -1;
  }
  if (!p) return;
  const float dt = Engine::Time::UnscaledDeltaTime();
  // Goes first: it sets the shape and shake that the next two calls show.
  Follow(*p);
  ShapeBody(dt);
  ShakeCamera(dt);
  SpeedLines(*p);
}

}  // namespace Zel
