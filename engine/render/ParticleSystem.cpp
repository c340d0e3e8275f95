/*
 * Simulates particles on the CPU and keeps a process-wide list of enabled systems. Each frame
 * Simulate ages, moves and compacts the live particles, then, while playing, emits the cycle's
 * burst and the share due from the rate. Play resets the cycle state, whereas Stop only ends
 * emission, so leftover particles still age out. Random numbers come from one generator per
 * system, seeded on first use.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/Time.h"

namespace Engine {

namespace {
std::vector<ParticleSystem*>& Registry() {
  // Never freed: components deleted during static destruction still find it.
  static auto* all = new std::vector<ParticleSystem*>();
  return *all;
}
}  // namespace

const std::vector<ParticleSystem*>& ParticleSystem::All() {
  return Registry();
}

ParticleSystem::~ParticleSystem() {
  // Never left behind in the list, whatever path the object took out of the scene.
  auto& v = Registry();
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

void ParticleSystem::OnEnable() {
  Registry().push_back(this);
}

void ParticleSystem::OnDisable() {
  auto& v = Registry();
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

void ParticleSystem::OnStart() {
  // Plays only itself, because each system has its own playOnAwake to go by.
  if (playOnAwake && !playing_) Play(false);
}

void ParticleSystem::OnFrame() {
  Simulate(Engine::Time::DeltaTime());
}

template <class F>
void ParticleSystem::ForEachInTree(bool withChildren, F&& f) {
  if (!withChildren) {
    f(*this);
    return;
  }
  for (ParticleSystem* p : GetSceneObject()->GetComponentsInChildren<ParticleSystem>(true)) f(*p);
}

void ParticleSystem::Play(bool withChildren) {
  ForEachInTree(withChildren, [](ParticleSystem& p) {
    // A system already playing keeps its cycle and carry, so repeated calls don't fire the burst
    // again.
    if (p.playing_) return;
    p.playing_ = true;
    p.time_ = 0;
    p.emitCarry_ = 0;
    p.burstDone_ = false;
  });
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
  ForEachInTree(withChildren, [clear](ParticleSystem& p) {
    p.playing_ = false;
    if (clear) p.particles_.clear();
  });
}

void ParticleSystem::Clear(bool withChildren) {
  ForEachInTree(withChildren, [](ParticleSystem& p) { p.particles_.clear(); });
}

float ParticleSystem::Random01() {
  // Seeding waits for the first draw, so randomSeed counts if set before then; later changes to it
  // have no effect.
  if (!seeded_) {
    seeded_ = true;
    rng_.seed(randomSeed ? randomSeed : static_cast<uint32_t>(GetInstanceId() * 2654435761u));
  }
  return std::uniform_real_distribution<float>(0.0f, 1.0f)(rng_);
}

void ParticleSystem::Emit(int n) {
  const Transform& t = GetTransform();
  const bool world = simulationSpace == Space::World;
  // At maxParticles the rest of the request is dropped, not saved for later.
  for (int i = 0; i < n && static_cast<int>(particles_.size()) < maxParticles; ++i) {
    // A direction inside the cone around +z, and a start point on the emission disc.
    const float phi = Random01() * glm::two_pi<float>();
    const float cosMax = std::cos(glm::radians(std::clamp(coneAngle, 0.0f, 180.0f)));
    // Drawing the cosine evenly spreads directions evenly over the cone's cap instead of crowding
    // its axis. A coneAngle of 60 gives cosMax 0.5, so cosT runs from 0.5 to 1; an angle of 0
    // gives 1, straight along +z.
    const float cosT = 1.0f - Random01() * (1.0f - cosMax);
    const float sinT = std::sqrt(std::max(0.0f, 1.0f - cosT * cosT));
    glm::vec3 dir(sinT * std::cos(phi), sinT * std::sin(phi), cosT);
    // The square root evens out the disc by area: a draw of 0.25 lands at half the radius, which
    // encloses a quarter of the disc.
    const float r = shapeRadius * std::sqrt(Random01());
    const float a = Random01() * glm::two_pi<float>();
    glm::vec3 pos(r * std::cos(a), r * std::sin(a), 0);
    Particle p;
    if (world) {
      p.position = t.TransformPoint(pos);
      p.velocity = t.TransformDirection(dir) * startSpeed;
    } else {
      p.position = pos;
      p.velocity = dir * startSpeed;
    }
    // The floor keeps Simulate's age / lifetime from dividing by zero.
    p.lifetime = std::max(0.001f, startLifetime);
    p.size = startSize;
    p.color = startColor;
    particles_.push_back(p);
  }
}

void ParticleSystem::Simulate(float dt) {
  if (dt < 0) dt = 0;
  // Age what lives first, so a particle emitted this frame starts at age 0.
  const glm::vec3 gravityWorld(0, -9.81f * gravityModifier, 0);
  // Local velocities are in the object's axes, so world-down gravity is turned into them;
  // particles then fall downward in the world however the object is tilted.
  const glm::vec3 gravity = simulationSpace == Space::World
                                ? gravityWorld
                                : GetTransform().InverseTransformDirection(gravityWorld);
  // Survivors are packed toward the front in their old order. w never passes i, so no unread
  // particle is overwritten.
  size_t w = 0;
  for (size_t i = 0; i < particles_.size(); ++i) {
    Particle p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) continue;
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
    const float u = p.age / p.lifetime;
    // Size and colour come from the current fields, so editing startSize also changes live
    // particles. With startSize 0.3 and endSizeFactor 2, half a lifetime gives 0.3 * 1.5 = 0.45.
    p.size = startSize * (1.0f + (endSizeFactor - 1.0f) * u);
    p.color = startColor + (endColor - startColor) * u;
    particles_[w++] = p;
  }
  particles_.resize(w);

  if (!playing_) return;
  if (!burstDone_) {
    burstDone_ = true;
    Emit(burstCount);
  }
  float emitTime = dt;
  // A one-shot system emits only up to its end: at time 4.9 of 5, a step of 0.3 counts as 0.1.
  if (!looping && time_ + dt >= duration) emitTime = std::max(0.0f, duration - time_);
  // The fraction is carried over, or low rates would never emit. At 10 per second and steps of
  // 0.016, each frame adds 0.16; the seventh reaches 1.12, emits one and keeps 0.12.
  emitCarry_ += rateOverTime * emitTime;
  const int n = static_cast<int>(emitCarry_);
  emitCarry_ -= static_cast<float>(n);
  Emit(n);
  time_ += dt;
  if (time_ >= duration) {
    if (looping) {
      // Keeps the overshoot, so 5.1 of 5 becomes 0.1 and cycles don't drift. The floor on duration
      // avoids fmod by zero. The next burst comes with the next Simulate call.
      time_ = std::fmod(time_, std::max(duration, 0.001f));
      burstDone_ = false;
    } else {
      playing_ = false;
    }
  }
}

glm::vec3 ParticleSystem::WorldPosition(const Particle& p) const {
  return simulationSpace == Space::World ? p.position : GetTransform().TransformPoint(p.position);
}

}  // namespace Engine
