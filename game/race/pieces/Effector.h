#pragma once
#include <memory>
#include <vector>

#include "engine/assets/AssetField.h"
#include "engine/assets/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/render/Animation.h"
#include "engine/render/ParticleSystem.h"

namespace Zel {

class Player;

// A one-shot track event: on the first accepted runner it fires its particle effect, sound and
// animation, optionally announces a grenade, swaps objects, then removes itself.
class Effector : public Engine::Component {
 public:
  enum class TrigType { Both = 0, Player = 1, Bot = 2 };

  TrigType trigType = TrigType::Both;
  bool grenade = false;
  Engine::Ref<Engine::ParticleSystem> particle;
  std::shared_ptr<Engine::AudioClip> sound;
  Engine::Ref<Engine::Animation> myAnimation;
  std::vector<Engine::Ref<Engine::SceneObject>> destoryThese;
  std::vector<Engine::Ref<Engine::SceneObject>> activateThese;
  ZEL_FIELDS(Engine::Component, trigType, grenade, particle, sound, myAnimation, destoryThese,
             activateThese)

  void OnTriggerEnter(Engine::Collider* other) override;
  void OnCollisionEnter(const Engine::Collision& collision) override;

  // The effector's action; false when this runner is not one it reacts to (or it already acted).
  bool Perform(Player* runner);

 private:
  bool performed_ = false;
};

}  // namespace Zel
