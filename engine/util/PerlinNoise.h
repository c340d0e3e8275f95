#pragma once

namespace Engine {

// Two-dimensional gradient noise with values in 0..1 (0.5 at whole-number points). The same
// coordinates always give the same value; there is no seed.
class PerlinNoise {
 public:
  static float Sample(float x, float y);
};

}  // namespace Engine
