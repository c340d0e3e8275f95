#include "frame/Messages.h"

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Lumora {

namespace {
// Inactive objects get no messages, the way the engine's own broadcasts skip them.
void Collect(Engine::SceneObject* o, std::vector<Engine::Ref<Engine::Component>>& out) {
  if (!o->ActiveInHierarchy()) return;
  for (auto& c : o->Components())
    if (!c->IsDestroying() && dynamic_cast<IMessages*>(c.get())) out.emplace_back(c.get());
  for (Engine::Transform* child : o->GetTransform().Children())
    Collect(child->GetSceneObject(), out);
}
}  // namespace

void Messages::Broadcast(Engine::SceneObject* sender, int type, std::any parameter) {
  if (!sender) return;
  Param p;
  p.type = type;
  p.value = std::move(parameter);
  // Receivers are gathered first so one that destroys others (or adds children) is safe.
  std::vector<Engine::Ref<Engine::Component>> receivers;
  Collect(sender, receivers);
  for (auto& r : receivers)
    if (Engine::Component* c = r.Get()) dynamic_cast<IMessages*>(c)->OnMessage(p);
}

void Messages::Broadcast(const Engine::Component* sender, int type, std::any parameter) {
  if (sender) Broadcast(sender->GetSceneObject(), type, std::move(parameter));
}

}  // namespace Lumora
