#pragma once
#include <glm/glm.hpp>

namespace Engine {

// The largest rectangle of the game's aspect that fits the drawable area, centred; the rest of
// the window stays black. Pixels, origin bottom left.
struct Viewport {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

Viewport Letterbox(int drawableWidth, int drawableHeight, int aspectWidth, int aspectHeight);

}  // namespace Engine
