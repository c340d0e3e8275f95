#pragma once
#include <glm/glm.hpp>

#include "engine/core/Event.h"
#include "engine/ui/EventHandlers.h"
#include "frame/Base.h"

namespace Lumora {

// A UI element the finger drags. It computes where the element should be (snapped to a grid and
// kept in bounds when asked) and tells its listeners; it never moves the element itself.
class UIDragable : public Base,
                   public Engine::UI::IBeginDragHandler,
                   public Engine::UI::IDragHandler,
                   public Engine::UI::IEndDragHandler {
 public:
  enum class State { StartDrag = 0, Dragging = 1, EndDrag = 2 };
  struct Snap {
    bool activated = false;
    glm::vec2 threshold{1, 1};
    ZEL_RECORD(Snap, activated, threshold)
  };
  struct Bound {
    bool activated = false;
    glm::vec2 min{0, 0};
    glm::vec2 max{0, 0};
    ZEL_RECORD(Bound, activated, min, max)
  };

  Snap snap;
  Bound bound;
  ZEL_FIELDS(Base, snap, bound)

  Engine::Event<State> OnStateChanged;
  glm::vec2 offset{0, 0};  // element position minus pointer position at drag start
  bool IsFreezed = false;
  glm::vec2 Position{0, 0};
  glm::vec2 Delta{0, 0};

  static inline UIDragable* current = nullptr;
  static inline bool cancelDrag = false;

  bool IsDragging() const { return current == this; }
  // Asks the drag under way, if any, to end at its next drag event.
  static void CancelDrag();

  // Snapping (halves to the even multiple) and then bounds, as a drag applies them.
  glm::vec2 Constrain(glm::vec2 p) const;

  void OnBeginDrag(Engine::UI::PointerEventData& data) override;
  void OnDrag(Engine::UI::PointerEventData& data) override;
  void OnEndDrag(Engine::UI::PointerEventData& data) override;
  void OnDisable() override;

 private:
  bool PointerLocal(const Engine::UI::PointerEventData& data, glm::vec2& local) const;
};

}  // namespace Lumora
