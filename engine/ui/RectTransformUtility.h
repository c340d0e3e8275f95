#pragma once
#include <glm/glm.hpp>

namespace Engine {

class RectTransform;
class Component;

// Screen points and UI rectangles. Screen canvases map screen pixels straight onto their plane;
// world-space canvases are reached by the main camera's ray through the point (the camera
// argument only tells the two apart, as the renderer owns cameras).
class RectTransformUtility {
 public:
  // The screen point as a local point of the rectangle's plane; false when the ray misses it.
  static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                 const glm::vec2& screenPoint,
                                                 const Component* camera, glm::vec2& localPoint);
  static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect,
                                                 const glm::vec2& screenPoint,
                                                 const Component* camera, glm::vec3& worldPoint);
  static bool RectangleContainsScreenPoint(const RectTransform& rect, const glm::vec2& screenPoint,
                                           const Component* camera = nullptr);
};

}  // namespace Engine
