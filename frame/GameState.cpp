/*
 * Gives screens their default closing, back and naming behaviour; Back hands the screen to
 * GameManager, which in turn calls PreClose to learn the destroy delay.
 */
#include "frame/GameState.h"

#include <algorithm>
#include <functional>

#include "engine/core/ComponentRegistry.h"
#include "frame/GameManager.h"
#include "frame/IHideTransition.h"

namespace Lumora {

float GameState::PreClose() {
  float longest = 0;
  std::function<void(Engine::SceneObject*)> walk = [&](Engine::SceneObject* o) {
    // An inactive object ends the walk for its whole subtree, so hidden parts add no delay. Hides
    // of 0.2 and 0.5 seconds return 0.5.
    if (!o->ActiveInHierarchy()) return;
    for (auto& c : o->Components())
      if (auto* h = dynamic_cast<IHideTransition*>(c.get()); h && !c->IsDestroying())
        longest = std::max(longest, h->HideTransition());
    for (Engine::Transform* child : o->GetTransform().Children()) walk(child->GetSceneObject());
  };
  walk(GetSceneObject());
  return longest;
}

void GameState::Back() {
  GameManager::Back(this);
}

void GameState::Reset() {
  std::string name = Engine::ComponentRegistry::NameOf(*this);
  if (!name.empty()) GetSceneObject()->SetName(name);
}

}  // namespace Lumora
