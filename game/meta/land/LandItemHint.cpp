/*
 * Keeps a hint's objects shown or hidden by one stored integer per object name.
 */
#include "game/meta/land/LandItemHint.h"

#include "engine/core/SceneObject.h"
#include "engine/device/KeyValueStore.h"

namespace Zel {

std::string LandItemHint::Key() const {
  return GetSceneObject()->Name() + kKeySuffix;
}

void LandItemHint::OnStart() {
  // A key never written reads as 1, so the hint starts visible; a click stores 0.
  const bool visible = Engine::KeyValueStore::Main().GetInt(Key(), 1) > 0;
  for (auto& o : hidesOfterClick)
    if (o) o->SetActive(visible);
}

void LandItemHint::OnColliderMouseUpAsButton(int) {
  for (auto& o : hidesOfterClick)
    if (o) o->SetActive(false);
  Engine::KeyValueStore::Main().SetInt(Key(), 0);
}

}  // namespace Zel
