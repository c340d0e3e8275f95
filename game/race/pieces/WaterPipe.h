#pragma once
#include "engine/core/Component.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animation.h"

namespace Zel {

class Player;

// Catches one runner at a time, pulls it onto its holder and carries it through the pipe with
// the pipe's animation; lets it go with Gameplay.waterPipe.releaseSpeed when the ride ends.
class WaterPipe : public Engine::Component {
 public:
  Engine::Ref<Engine::Animation> animation;
  // Carries a caught runner through the pipe.
  Engine::Ref<Engine::SceneObject> dummyParent;
  ZEL_FIELDS(Engine::Component, animation, dummyParent)

  bool magnetCharacter = false;
  bool inAction = false;
  Engine::Ref<Engine::Rigidbody> enteredRigid;
  Engine::Ref<Player> enteredPlayer;
  // The caught runner's former parent; none when it was a root.
  Engine::Ref<Engine::SceneObject> parent;
  float passedTime = 0;

  void OnTriggerEnter(Engine::Collider* other) override;
  void OnFrame() override;

  void Catch(Player* runner, Engine::Rigidbody* body);
  // Ends the ride; nothing when the pipe carries no one.
  void Release();

 private:
  bool rideStarted_ = false;
};

}  // namespace Zel
