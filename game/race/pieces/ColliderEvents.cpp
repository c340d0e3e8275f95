/*
 * Turns a pointer position into click calls. CheckClicked casts a ray and gathers the
 * ColliderEvents it hit, and SendClick on each one collects listeners up the parent chain and
 * calls them with its id.
 */
#include "game/race/pieces/ColliderEvents.h"

#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace Zel {

void ColliderEvents::SendClick() {
  // The list is rebuilt on each click, nearest object first, so listeners added or removed since
  // the last one are respected.
  mouseUpListeners.clear();
  for (Engine::SceneObject* o = GetSceneObject(); o; o = o->Parent())
    for (IColliderEventClick* l : o->GetComponents<IColliderEventClick>())
      mouseUpListeners.push_back(l);
  // A copy: a listener may click again or change the list.
  const std::vector<IColliderEventClick*> listeners = mouseUpListeners;
  for (IColliderEventClick* l : listeners) l->OnColliderMouseUpAsButton(id);
}

void ColliderEvents::CheckClicked() {
  Engine::Ray ray = Engine::Physics::ScreenPointToRay(Engine::Input::PointerPosition());
  auto hits = Engine::Physics::RaycastAll(ray, Engine::Physics::kMaxReach,
                                          Engine::PhysicsLayers::DefaultRaycastMask(),
                                          Engine::QueryTriggers::Collide);
  // Weak references first: a listener may destroy what the ray hit.
  std::vector<Engine::Ref<ColliderEvents>> clicked;
  // Only the collider's own object is searched, so a ColliderEvents on a parent is not found.
  for (const auto& hit : hits)
    if (hit.collider)
      if (auto* events = hit.collider->GetSceneObject()->GetComponent<ColliderEvents>())
        clicked.emplace_back(events);
  for (auto& events : clicked)
    if (events) events->SendClick();
}

}  // namespace Zel
