/*
 * Turns the state of the primary pointer into handler calls once per frame, for the most recently
 * enabled event system. OnFrame updates one PointerEventData, casts a ray if there is a touch or a
 * scroll, then runs Press, Release or Drag and sends the scroll last. Press records which object
 * took the press and which would take a drag; Drag and Release work from that record, and Release
 * clears it. Handlers get the record by reference and may change it, so the targets are read again
 * between calls.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/ExecuteEvents.h"

namespace Engine::UI {

namespace {
std::vector<Ref<EventSystem>>& Systems() {
  static std::vector<Ref<EventSystem>> all;
  return all;
}
constexpr double kDoubleClickSeconds = 0.3;

Component* CameraOf(const RaycastResult& r) {
  Canvas* c = r.canvas.Get();
  if (!c || c->EffectiveRenderMode() == Canvas::RenderMode::ScreenSpaceOverlay) return nullptr;
  // A nested canvas draws in its root's list, so the root's camera is the one that counts.
  return c->RootCanvas()->worldCamera.Get();
}
}  // namespace

PointerEventData::PointerEventData(EventSystem* system) : system_(system) {}
EventSystem* PointerEventData::GetEventSystem() const {
  return system_.Get();
}
Component* PointerEventData::EnterEventCamera() const {
  return CameraOf(pointerCurrentRaycast);
}
Component* PointerEventData::PressEventCamera() const {
  return CameraOf(pointerPressRaycast);
}

EventSystem* EventSystem::Current() {
  auto& all = Systems();
  all.erase(std::remove_if(all.begin(), all.end(), [](const Ref<EventSystem>& r) { return !r; }),
            all.end());
  // The system enabled last wins; when it is disabled, the one enabled before it takes over again.
  return all.empty() ? nullptr : all.back().Get();
}

void EventSystem::OnEnable() {
  Systems().push_back(this);
}

void EventSystem::OnDisable() {
  auto& all = Systems();
  all.erase(std::remove_if(all.begin(), all.end(),
                           [this](const Ref<EventSystem>& r) { return !r || r.Get() == this; }),
            all.end());
}

void EventSystem::RaycastAll(const PointerEventData& data,
                             std::vector<RaycastResult>& results) const {
  results = UiTree::RaycastAll(data.position);
}

void EventSystem::SetSelectedGameObject(SceneObject* o) {
  if (selected_.Get() == o) return;
  SceneObject* old = selected_.Get();
  // Stored before the old object's handlers run. If one of them selects something else, that
  // choice stands and the check below skips OnSelect for this object.
  selected_ = o;
  if (old)
    ExecuteEvents::Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
  if (o && selected_.Get() == o)
    ExecuteEvents::Execute<ISelectHandler>(o, [](ISelectHandler& h) { h.OnSelect(); });
}

void EventSystem::OnFrame() {
  // Only the current system drives the pointer, so two systems never send events twice.
  if (Current() != this) return;
  PointerEventData& d = pointer_;
  d.Reset();
  glm::vec2 pos = Input::PointerPosition();
  // d.position still holds the last frame's position here, so the delta has to be taken before it
  // is overwritten.
  d.delta = pos - d.position;
  d.position = pos;
  d.scrollDelta = Input::ScrollDelta();
  d.button = PointerEventData::InputButton::Left;
  std::vector<RaycastResult> hits;
  // Without a finger on the screen nothing is under it (a mouse merely hovering is no touch), so
  // the walk over the UI is spared on those frames.
  const bool touching = Input::GetPointerDown() || Input::GetPointer() || Input::GetPointerUp();
  if (touching || d.scrollDelta != glm::vec2(0)) RaycastAll(d, hits);
  // Frames without a ray cast leave hits empty, which clears the last hit and makes current null;
  // the handler lookups then find no object.
  d.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
  SceneObject* current = d.pointerCurrentRaycast.sceneObject.Get();
  d.pointerEnter = current;

  // A press and a release in one frame both run, in this order, so a very short tap can still
  // click.
  if (Input::GetPointerDown()) Press(current);
  if (Input::GetPointerUp())
    Release(current);
  else if (Input::GetPointer())
    Drag();
  if (d.scrollDelta != glm::vec2(0))
    ExecuteEvents::ExecuteHierarchy<IScrollHandler>(current,
                                                    [&](IScrollHandler& h) { h.OnScroll(d); });
}

void EventSystem::Press(SceneObject* current) {
  PointerEventData& d = pointer_;
  d.eligibleForClick = true;
  // The jump from the last known position to the press is not movement, so it must not reach
  // OnDrag in this frame.
  d.delta = glm::vec2(0);
  d.dragging = false;
  // Set back before the handlers run, so that one of them can switch the threshold off for this
  // press alone.
  d.useDragThreshold = true;
  d.pressPosition = d.position;
  d.pointerPressRaycast = d.pointerCurrentRaycast;
  // Pressing somewhere else ends the selection (an input field being edited).
  if (ExecuteEvents::GetEventHandler<ISelectHandler>(current) != selected_.Get())
    SetSelectedGameObject(nullptr);

  SceneObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
      current, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
  // With no down handler the nearest click handler counts as pressed, so objects that handle only
  // clicks still get theirs on release.
  if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(current);
  double now = Time::UnscaledTime();
  // Release sets lastPress. Presses and releases on one object starting at 1.0 s and 1.2 s count
  // to 2; a third press at 1.6 s comes 0.4 s later and starts again at 1.
  if (pressed && pressed == d.lastPress.Get() && now - d.clickTime < kDoubleClickSeconds)
    ++d.clickCount;
  else
    d.clickCount = 1;
  d.clickTime = now;
  d.pointerPress = pressed;
  d.rawPointerPress = current;
  d.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(current);
  if (SceneObject* drag = d.pointerDrag.Get())
    ExecuteEvents::Execute<IInitializePotentialDragHandler>(
        drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
}

void EventSystem::Drag() {
  PointerEventData& d = pointer_;
  SceneObject* drag = d.pointerDrag.Get();
  if (!drag) return;
  if (!d.dragging) {
    float threshold = static_cast<float>(pixelDragThreshold);
    glm::vec2 moved = d.position - d.pressPosition;
    // Comparing squares spares the root. With a threshold of 10, a move of (6, 8) gives 36 + 64 =
    // 100 and starts the drag.
    if (!d.useDragThreshold || glm::dot(moved, moved) >= threshold * threshold) {
      ExecuteEvents::Execute<IBeginDragHandler>(drag,
                                                [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
      d.dragging = true;
    }
  }
  if (!d.dragging || !d.IsPointerMoving()) return;
  // A drag taken by another object than the pressed one releases the press without a click.
  if (SceneObject* press = d.pointerPress.Get(); press && press != drag) {
    ExecuteEvents::Execute<IPointerUpHandler>(press,
                                              [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    d.eligibleForClick = false;
    // With no pressed object left, Release sends neither a second up event nor a click.
    d.pointerPress = nullptr;
    d.rawPointerPress = nullptr;
  }
  // The begin and up handlers above may have changed pointerDrag.
  if ((drag = d.pointerDrag.Get()))
    ExecuteEvents::Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(d); });
}

void EventSystem::Release(SceneObject* current) {
  PointerEventData& d = pointer_;
  if (SceneObject* press = d.pointerPress.Get())
    ExecuteEvents::Execute<IPointerUpHandler>(press,
                                              [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
  // The click needs the same object at both ends. If a child took the press with a down handler
  // and only its parent handles clicks, the two differ and no click is sent.
  SceneObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(current);
  SceneObject* press = d.pointerPress.Get();
  if (press && press == clickHandler && d.eligibleForClick) {
    ExecuteEvents::Execute<IPointerClickHandler>(
        press, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
  } else if (d.pointerDrag.Get() && d.dragging) {
    // Sent before pointerDrag is cleared below, so the drop handler can see what was dragged. A
    // release that clicks sends no drop.
    ExecuteEvents::ExecuteHierarchy<IDropHandler>(current, [&](IDropHandler& h) { h.OnDrop(d); });
  }
  // Null when the drag went to another object, so the next press counts as a first click.
  d.lastPress = press;
  d.eligibleForClick = false;
  d.pointerPress = nullptr;
  d.rawPointerPress = nullptr;
  if (SceneObject* drag = d.pointerDrag.Get(); drag && d.dragging)
    ExecuteEvents::Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(d); });
  d.dragging = false;
  d.pointerDrag = nullptr;
}

}  // namespace Engine::UI
