#pragma once
#include <functional>

#include <glm/glm.hpp>

#include "engine/core/Ray.h"

namespace Engine {

// The game's drawable area in pixels (the letterboxed portrait view inside the window), set by
// the window or by the headless backend. Screen points have their origin at the bottom left.
class Screen {
 public:
  static int Width() { return width_; }
  static int Height() { return height_; }
  static float Dpi() { return dpi_; }
  static void Set(int width, int height, float dpi = 96.0f) {
    width_ = width;
    height_ = height;
    dpi_ = dpi;
  }
  // A ray from the main camera through a screen point; the renderer installs it.
  static Ray PointToRay(const glm::vec2& screenPoint) {
    return rayProvider_ ? rayProvider_(screenPoint) : Ray{};
  }
  static void SetRayProvider(std::function<Ray(const glm::vec2&)> p) { rayProvider_ = std::move(p); }

 private:
  static inline int width_ = 540;
  static inline int height_ = 960;
  static inline float dpi_ = 96.0f;
  static inline std::function<Ray(const glm::vec2&)> rayProvider_;
};

}  // namespace Engine
