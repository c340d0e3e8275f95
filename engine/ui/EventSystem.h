#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/EventData.h"

namespace Engine::UI {

// Turns the primary pointer (Engine::Input) into UI events every frame: UI rays find the topmost
// graphic under the pointer; a press goes to its down handler, a release to the pressed object's
// up handler and, when released over the same object, its click handler. Moving past the drag
// threshold starts a drag on the first drag handler above the pressed graphic; a drag taken by
// another object than the pressed one cancels the click. One event system is current at a time.
class EventSystem : public Component {
 public:
  static constexpr int kExecutionOrder = -100;

  // Pixels the pointer must move from the press before a drag starts.
  int pixelDragThreshold = 10;
  ZEL_FIELDS(Component, pixelDragThreshold)

  static EventSystem* Current();

  // Every graphic under the record's position that accepts rays, topmost first.
  void RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results) const;
  // The primary pointer's record as the last processed frame left it.
  PointerEventData& PointerData() { return pointer_; }
  // True while the pointer is over a UI graphic that accepts rays.
  bool IsPointerOverGameObject() const { return pointer_.pointerCurrentRaycast.IsValid(); }

  SceneObject* CurrentSelectedGameObject() const { return selected_.Get(); }
  // Deselects the old object (its deselect handlers) and selects the new one.
  void SetSelectedGameObject(SceneObject* o);

  void OnEnable() override;
  void OnDisable() override;
  void OnFrame() override;

 private:
  void Press(SceneObject* current);
  void Release(SceneObject* current);
  void Drag();

  PointerEventData pointer_{this};
  Ref<SceneObject> selected_;
};

}  // namespace Engine::UI
