#pragma once
#include <map>

#include "engine/core/Event.h"
#include "engine/ui/EventHandlers.h"

namespace Engine::UI {

enum class EventTriggerType {
  PointerDown = 2,
  PointerUp = 3,
  PointerClick = 4,
  Drag = 5,
  Drop = 6,
  Scroll = 7,
  InitializePotentialDrag = 12,
  BeginDrag = 13,
  EndDrag = 14,
};

// Forwards the pointer events that reach its object to callbacks by event type. Note that being
// a drag handler, it takes drags even when only clicks are listened to.
class EventTrigger : public Component,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IDropHandler,
                     public IScrollHandler {
 public:
  Event<PointerEventData&>& On(EventTriggerType type) { return events_[type]; }
  // Adds a callback for one type; returns its id for Remove.
  uint64_t Add(EventTriggerType type, std::function<void(PointerEventData&)> f) {
    return events_[type].Add(std::move(f));
  }

  void OnPointerDown(PointerEventData& d) override { Raise(EventTriggerType::PointerDown, d); }
  void OnPointerUp(PointerEventData& d) override { Raise(EventTriggerType::PointerUp, d); }
  void OnPointerClick(PointerEventData& d) override { Raise(EventTriggerType::PointerClick, d); }
  void OnInitializePotentialDrag(PointerEventData& d) override {
    Raise(EventTriggerType::InitializePotentialDrag, d);
  }
  void OnBeginDrag(PointerEventData& d) override { Raise(EventTriggerType::BeginDrag, d); }
  void OnDrag(PointerEventData& d) override { Raise(EventTriggerType::Drag, d); }
  void OnEndDrag(PointerEventData& d) override { Raise(EventTriggerType::EndDrag, d); }
  void OnDrop(PointerEventData& d) override { Raise(EventTriggerType::Drop, d); }
  void OnScroll(PointerEventData& d) override { Raise(EventTriggerType::Scroll, d); }

 private:
  void Raise(EventTriggerType t, PointerEventData& d) {
    auto it = events_.find(t);
    if (it != events_.end()) it->second.Invoke(d);
  }
  std::map<EventTriggerType, Event<PointerEventData&>> events_;
};

}  // namespace Engine::UI
