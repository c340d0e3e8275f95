#pragma once
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/ui/UiDrawList.h"

namespace Engine {

class Canvas;
class SceneObject;
namespace UI {
class Graphic;
}

// One graphic met by a walk of a canvas, with what its ancestors give it.
struct UiWalkItem {
  UI::Graphic* graphic = nullptr;
  float alpha = 1.0f;  // canvas groups' combined alpha
  bool interactable = true;
  bool blocksRaycasts = true;
  bool clipped = false;
  UiClipRect clip;      // in the canvas list's space
  glm::mat4 toList{1};  // the graphic's local space to the list's space
};

// A hit of a UI ray.
struct UiRaycastHit {
  Ref<SceneObject> sceneObject;
  Ref<UI::Graphic> graphic;
  Ref<Canvas> canvas;
  float distance = 0;
  glm::vec3 worldPosition{0};
  glm::vec2 screenPosition{0};
  int depth = 0;         // drawing order within the canvas
  int sortingOrder = 0;  // the canvas's
  bool IsValid() const { return sceneObject.Get() != nullptr; }
};

class UiTree {
 public:
  // Walks a root canvas in drawing order (parents before children, siblings in order), bringing
  // every rectangle's layout up to date on the way. Inactive objects and disabled graphics are
  // skipped; canvases that sort themselves are left to their own walk.
  static void Walk(Canvas* root, const std::function<void(const UiWalkItem&)>& visit);
  // From world space to the list space of a root canvas (screen pixels for screen canvases).
  static glm::mat4 ListSpace(Canvas* root);
  // Every graphic under a screen point that accepts rays, topmost first.
  static std::vector<UiRaycastHit> RaycastAll(const glm::vec2& screenPoint);
  // Brings layout up to date on every canvas (cheap; readers call it as they need).
  static void UpdateLayout();
};

}  // namespace Engine
