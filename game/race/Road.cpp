/*
 * Lays track sections end to end through one shared list of end markers: enabling a section reads
 * the last marker and appends its own, disabling takes it out, and a scene reset empties the list.
 */
#include "game/race/Road.h"

#include <algorithm>

#include "engine/core/ProcessReset.h"

namespace Zel {

void Road::OnEnable() {
  // Dead markers go first, so the back() read below is a live object.
  std::erase_if(path, [](const Engine::Ref<Engine::SceneObject>& r) { return !r; });
  if (!path.empty()) {
    Engine::Transform& last = path.back()->GetTransform();
    glm::vec3 forward = last.Forward();
    GetTransform().SetPosition(last.Position());
    GetTransform().LookAt(last.Position() + forward);
  }
  // Without a marker the section is still placed, but the next one starts at the same spot.
  if (!end) return;
  path.push_back(end);
  distance = end->GetTransform().Position().z;
}

void Road::OnDisable() {
  std::erase_if(path, [this](const Engine::Ref<Engine::SceneObject>& r) {
    return !r || r.Get() == end.Get();
  });
}

namespace {
// The road pieces were objects of the last scene.
void ResetRoad() {
  Road::path.clear();
  Road::distance = 0;
}
const Engine::ResetHook resetHook(Engine::ProcessReset::Layer::Game,
                                  Engine::ProcessReset::Depth::Scene, "road", ResetRoad);
}  // namespace

}  // namespace Zel
