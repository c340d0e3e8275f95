#pragma once
#include <memory>

#include <glm/glm.hpp>

#include "engine/ui/Canvas.h"
#include "engine/ui/EventData.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace Lumora {

class EventSystemEx {
 public:
  // A pointer record for the current pointer: cached (reset) or a new one for eventSystem, with
  // its movement, position, scroll, the primary button and the first UI hit under it.
  static std::shared_ptr<Engine::UI::PointerEventData> GetEventData(
      Engine::UI::EventSystem* eventSystem,
      std::shared_ptr<Engine::UI::PointerEventData> cached = nullptr);
};

// Placement helpers between UI rectangles, the screen and the world.
class RectPointEx {
 public:
  // The centre of rect's world corners, projected with camera, as a local point of destination.
  static glm::vec2 LocalPointToLocalPointInRectangle(const Engine::RectTransform& rect,
                                                     const Engine::RectTransform& destination,
                                                     const Engine::Component* camera);
  // A world point projected with camera (the main camera when none) as a local point of rect;
  // the camera is passed on only when canvas is not a screen-overlay canvas.
  static glm::vec2 WorldPointToLocalPoint(const Engine::RectTransform& rect,
                                          const glm::vec3& worldPoint,
                                          const Engine::Component* camera,
                                          const Engine::Canvas* canvas);
};

}  // namespace Lumora
