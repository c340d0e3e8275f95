#pragma once
#include "engine/core/Component.h"
#include "engine/render/ParticleSystem.h"

namespace Zel {

// The finish line.
class LevelEndEntery : public Engine::Component {
 public:
  Engine::Ref<Engine::ParticleSystem> particle;
  ZEL_FIELDS(Engine::Component, particle)
  void OnTriggerEnter(Engine::Collider* other) override;
};

// An end-score zone behind the finish line: landing here pays its gems and finishes the runner.
class LevelEndScore : public Engine::Component {
 public:
  int score = 0;
  bool jackPot = false;
  Engine::Ref<Engine::ParticleSystem> particle;
  ZEL_FIELDS(Engine::Component, score, jackPot, particle)
  void OnTriggerEnter(Engine::Collider* other) override;
};

}  // namespace Zel
