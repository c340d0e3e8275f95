/*
 * Each call walks a copy of the list of enabled managers and starts the icons once per manager of
 * the matching type, so two enabled gem managers send a gem pickup's icons twice.
 */
#include "game/meta/presenters/UiResourceParticleManager.h"

#include <algorithm>

#include "game/meta/presenters/UiResourcePresenter.h"

namespace Zel {

void UiResourceParticleManager::AddGem(int amount, Engine::Transform* start) {
  auto copy = all;
  for (auto* m : copy)
    if (m->type == Type::Gem) UiGemsPresenter::Add(start, amount);
}

void UiResourceParticleManager::AddKey(int amount, Engine::Transform* start) {
  auto copy = all;
  for (auto* m : copy)
    if (m->type == Type::Key) UiKeysPresenter::Add(start, amount);
}

void UiResourceParticleManager::OnEnable() {
  all.push_back(this);
}

void UiResourceParticleManager::OnDisable() {
  std::erase(all, this);
}

}  // namespace Zel
