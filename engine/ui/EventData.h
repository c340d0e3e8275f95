#pragma once
#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/ui/UiTree.h"

namespace Engine {
class SceneObject;
class Component;
}  // namespace Engine

namespace Engine::UI {

class EventSystem;
using RaycastResult = UiRaycastHit;

// What a pointer event handler learns: where the pointer is and was, what it pressed, what it is
// dragging. The event system keeps one record for the primary pointer and reuses it every frame.
class PointerEventData {
 public:
  enum class InputButton { Left = 0, Right = 1, Middle = 2 };

  explicit PointerEventData(EventSystem* system = nullptr);

  // Clears the "used" mark only: positions carry over so that movement can be computed.
  void Reset() { used_ = false; }
  void Use() { used_ = true; }
  bool Used() const { return used_; }
  EventSystem* GetEventSystem() const;

  glm::vec2 position{0};
  glm::vec2 delta{0};
  glm::vec2 pressPosition{0};
  glm::vec2 scrollDelta{0};
  InputButton button = InputButton::Left;
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  Ref<SceneObject> pointerEnter;
  Ref<SceneObject> pointerPress;     // what takes up and click
  Ref<SceneObject> rawPointerPress;  // what the ray hit at the press
  Ref<SceneObject> pointerDrag;      // what takes the drag events
  Ref<SceneObject> lastPress;
  bool dragging = false;
  bool eligibleForClick = false;
  bool useDragThreshold = true;
  int clickCount = 0;
  double clickTime = 0;  // unscaled time of the last press

  bool IsPointerMoving() const { return delta != glm::vec2(0); }
  // The cameras of the canvases hit now and at the press (none for overlay canvases).
  Component* EnterEventCamera() const;
  Component* PressEventCamera() const;

 private:
  Ref<EventSystem> system_;
  bool used_ = false;
};

}  // namespace Engine::UI
