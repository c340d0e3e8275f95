#pragma once
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace Zel {

// A gem on the track: taken once, by the first runner that touches it.
class GemBase : public Engine::Component {
 public:
  bool done = false;
  void OnCreate() override;
  void OnTriggerEnter(Engine::Collider* other) override;
};
class Gem : public GemBase {};

// The winner's key: counts once, lifeTime seconds after it appears.
class KeyBase : public Engine::Component {
 public:
  Engine::Ref<Engine::SceneObject> visual;
  float lifeTime = 4;
  ZEL_FIELDS(Engine::Component, visual, lifeTime)
  void OnCreate() override;
  void OnStart() override;

 private:
  Engine::Routine Collect();
};
class Key : public KeyBase {};

}  // namespace Zel
