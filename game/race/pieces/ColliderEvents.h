#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "game/race/pieces/IColliderEventClick.h"

namespace Zel {

// Makes a collider's object clickable: a click goes to every IColliderEventClick on the object
// and its parents, with this object's id.
class ColliderEvents : public Engine::Component {
 public:
  int id = 0;
  ZEL_FIELDS(Engine::Component, id)

  std::vector<IColliderEventClick*> mouseUpListeners;

  ColliderEvents() { mouseUpListeners.reserve(16); }

  void SendClick();
  // Clicks every object with ColliderEvents that the ray from the main camera through the
  // pointer passes through.
  static void CheckClicked();
};

}  // namespace Zel
