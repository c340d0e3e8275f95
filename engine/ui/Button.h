#pragma once
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace Engine::UI {

// A control that raises onClick when pressed and released over it while interactable.
class Button : public Selectable, public IPointerClickHandler {
 public:
  Event<> onClick;

  void OnPointerClick(PointerEventData& data) override;
};

}  // namespace Engine::UI
