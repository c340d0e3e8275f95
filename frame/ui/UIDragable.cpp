/*
 * Converts pointer events into a proposed position in the parent's space and reports each stage
 * through the state event. The pointer's distance from the element is stored at drag start and
 * added back on later moves, so the element does not jump to the pointer. The current element and
 * the cancel request are static, shared by all instances.
 */
#include "frame/ui/UIDragable.h"

#include <cmath>

#include "engine/ui/EventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace Lumora {

void UIDragable::CancelDrag() {
  if (current) cancelDrag = true;
}

glm::vec2 UIDragable::Constrain(glm::vec2 p) const {
  if (snap.activated) {
    for (int i = 0; i < 2; ++i)
      if (snap.threshold[i] != 0)
        p[i] = snap.threshold[i] * std::nearbyint(p[i] / snap.threshold[i]);
  }
  // Bounds come last and win over the grid: with a step of 10 and a maximum of 25, 27 snaps to 30
  // and ends at 25.
  if (bound.activated) p = glm::clamp(p, bound.min, bound.max);
  return p;
}

bool UIDragable::PointerLocal(const Engine::UI::PointerEventData& data, glm::vec2& local) const {
  Engine::RectTransform* parent = parentRectTransform();
  if (!parent) return false;
  const Engine::Component* camera = data.EnterEventCamera();
  if (!camera) camera = data.PressEventCamera();
  return Engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*parent, data.position,
                                                                          camera, local);
}

void UIDragable::OnBeginDrag(Engine::UI::PointerEventData& data) {
  glm::vec2 local(0);
  PointerLocal(data, local);
  Engine::RectTransform* rect = rectTransform();
  offset = (rect ? rect->AnchoredPosition() : glm::vec2(GetTransform().LocalPosition())) - local;
  OnStateChanged.Invoke(State::StartDrag);
}

void UIDragable::OnDrag(Engine::UI::PointerEventData& data) {
  if (cancelDrag) {
    data.pointerDrag = nullptr;
    OnEndDrag(data);
    return;
  }
  if (IsFreezed) return;
  // Set by the first unfrozen drag event, not at drag start; until then a cancel request has no
  // effect.
  current = this;
  glm::vec2 local(0);
  if (!PointerLocal(data, local)) return;
  Position = Constrain(local + offset);
  Delta = data.delta;
  OnStateChanged.Invoke(State::Dragging);
}

void UIDragable::OnEndDrag(Engine::UI::PointerEventData& data) {
  // Cleared here so that the request does not also end the next drag.
  cancelDrag = false;
  current = nullptr;
  OnStateChanged.Invoke(State::EndDrag);
}

void UIDragable::OnDisable() {
  // A dragged element that goes away must not stay the current one.
  if (current == this) {
    current = nullptr;
    cancelDrag = false;
  }
}

}  // namespace Lumora
