#pragma once
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/assets/AssetField.h"
#include "engine/assets/Material.h"
#include "engine/core/Component.h"

namespace Engine {

// A simple particle effect: particles leave the object's position in a cone around its forward
// axis at a rate over time (plus an optional burst at the start of each cycle), age over their
// lifetime, fall with gravity, shrink or grow and fade toward the end colour. Particles live in
// world space (they stay behind when the object moves) or in the object's local space. The
// system runs on game time. Drawn as camera-facing quads with the material's texture.
class ParticleSystem : public Component {
 public:
  enum class Space { Local = 0, World = 1 };

  float duration = 5.0f;
  bool looping = true;
  bool playOnAwake = true;
  float startLifetime = 2.0f;
  float startSpeed = 3.0f;
  float startSize = 0.3f;
  glm::vec4 startColor{1};
  glm::vec4 endColor{1, 1, 1, 0};
  float endSizeFactor = 1.0f;    // size at the end of life, times startSize
  float gravityModifier = 0.0f;  // times 9.81 m/s^2 downward
  float rateOverTime = 10.0f;    // particles per second
  int burstCount = 0;            // emitted at once at the start of each cycle
  int maxParticles = 1000;
  float coneAngle = 25.0f;   // degrees around forward; 0 = straight
  float shapeRadius = 0.0f;  // emission disc radius
  Space simulationSpace = Space::World;
  std::shared_ptr<Material> material;  // none: a soft white dot
  uint32_t randomSeed = 0;             // 0: seeded from the object's id
  ZEL_FIELDS(Component, duration, looping, playOnAwake, startLifetime, startSpeed, startSize,
             startColor, endColor, endSizeFactor, gravityModifier, rateOverTime, burstCount,
             maxParticles, coneAngle, shapeRadius, simulationSpace, material, randomSeed)

  struct Particle {
    glm::vec3 position{0};  // in the simulation space
    glm::vec3 velocity{0};
    float age = 0;
    float lifetime = 1;
    float size = 1;
    glm::vec4 color{1};
  };

  // Starts (or restarts a stopped) emission; withChildren also plays the systems below.
  void Play(bool withChildren = true);
  // Stops emitting; live particles finish unless clear is set.
  void Stop(bool withChildren = true, bool clear = false);
  // Removes every live particle at once.
  void Clear(bool withChildren = true);
  bool IsPlaying() const { return playing_; }
  // Playing or with particles left.
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  size_t ParticleCount() const { return particles_.size(); }
  float Time() const { return time_; }
  const std::vector<Particle>& Particles() const { return particles_; }
  // World position of a particle.
  glm::vec3 WorldPosition(const Particle& p) const;
  // Advances by dt seconds (the frame does this with the game's frame time).
  void Simulate(float dt);
  // Emits n particles now.
  void Emit(int n);

  const std::shared_ptr<Material>& SharedMaterial() const { return material; }
  static const std::vector<ParticleSystem*>& All();

  ~ParticleSystem() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnStart() override;
  void OnFrame() override;

 private:
  template <class F>
  void ForEachInTree(bool withChildren, F&& f);
  float Random01();

  std::vector<Particle> particles_;
  std::mt19937 rng_;
  bool seeded_ = false;
  bool playing_ = false;
  float time_ = 0;
  float emitCarry_ = 0;
  bool burstDone_ = false;
};

}  // namespace Engine
