/*
 * Handles runners entering the finish triggers. The line notifies the runner and plays its effect;
 * a score zone also records the result. Every runner gets the effect and the notification, but the
 * stats, the vibration and the key are for the player's runner alone.
 */
#include "game/race/LevelEndEntery.h"

#include "game/data/Config.h"
#include "game/data/factory/Factory.h"
#include "game/data/info/PlayInfo.h"
#include "game/race/Playground.h"
#include "game/race/RaceFeedback.h"
#include "game/race/RunnerContact.h"

namespace Zel {

void LevelEndEntery::OnTriggerEnter(Engine::Collider* other) {
  Player* runner = RunnerOf(other);
  if (!runner) return;
  runner->LevelEndEnteryCollided();
  if (particle) particle->Play(true);
}

void LevelEndScore::OnTriggerEnter(Engine::Collider* other) {
  Player* runner = RunnerOf(other);
  // A runner that has already finished is ignored, so touching another zone cannot overwrite the
  // recorded score.
  if (!runner || runner->State == Player::StateMode::Finished) return;
  if (particle) particle->Play(true);
  if (runner == Playground::player.Get()) {
    PlayInfo::stats.grabGemsEndLevel = score;
    if (jackPot) RaceFeedback::Vibrate(Config::StaticData().vibration.jackPot);
    if (PlayInfo::stats.rank == 1) {
      Engine::SceneObject* parent =
          Playground::instance ? Playground::instance->GetSceneObject() : nullptr;
      if (Engine::SceneObject* key = Factory::Keys::Create(parent))
        key->GetTransform().SetPosition(runner->GetTransform().Position());
    }
  }
  runner->LevelEndScoreCollided();
}

}  // namespace Zel
