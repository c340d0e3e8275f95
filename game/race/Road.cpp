#include "game/race/Road.h"

#include <algorithm>

namespace Zel {

void Road::OnEnable() {
  std::erase_if(path, [](const Engine::Ref<Engine::SceneObject>& r) { return !r; });
  if (!path.empty()) {
    Engine::Transform& last = path.back()->GetTransform();
    glm::vec3 forward = last.Forward();
    GetTransform().SetPosition(last.Position());
    GetTransform().LookAt(last.Position() + forward);
  }
  if (!end) return;
  path.push_back(end);
  distance = end->GetTransform().Position().z;
}

void Road::OnDisable() {
  std::erase_if(path, [this](const Engine::Ref<Engine::SceneObject>& r) {
    return !r || r.Get() == end.Get();
  });
}

}  // namespace Zel
