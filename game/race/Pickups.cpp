/*
 * Gems and keys both raise their total when created and their grabbed count when taken, but a gem
 * waits for a touch while a key collects itself on a timer.
 */
#include "game/race/Pickups.h"

#include "game/data/factory/Factory.h"
#include "game/data/info/PlayInfo.h"
#include "game/meta/presenters/UiResourceParticleManager.h"
#include "game/meta/presenters/UiResourcePresenter.h"
#include "game/race/Playground.h"
#include "game/race/RaceFeedback.h"
#include "game/race/RunnerContact.h"

namespace Zel {

void GemBase::OnCreate() {
  ++PlayInfo::stats.totalGems;
}

void GemBase::OnTriggerEnter(Engine::Collider* other) {
  if (done) return;
  Player* runner = RunnerOf(other);
  if (!runner) return;
  // Set before anything else, so a second contact cannot count the gem again. A bot's touch uses
  // the gem up too, without adding to the stats.
  done = true;
  GetSceneObject()->SetActive(false);
  if (runner == Playground::player.Get()) {
    ++PlayInfo::stats.grabbedGems;
    RaceFeedback::Play(Factory::Sounds().gem);
    UiGemsPresenter::Add(&GetTransform(), 1);
  }
}

void KeyBase::OnCreate() {
  ++PlayInfo::stats.totalKeys;
}

void KeyBase::OnStart() {
  StartRoutine(Collect());
}

Engine::Routine KeyBase::Collect() {
  co_await Engine::WaitSeconds(lifeTime);
  ++PlayInfo::stats.grabbedKeys;
  // The icon leaves from the key's model, before the model goes away.
  UiResourceParticleManager::AddKey(1, visual ? &visual->GetTransform() : &GetTransform());
  RaceFeedback::Play(Factory::Sounds().key);
  if (visual) visual->SetActive(false);
}

}  // namespace Zel
