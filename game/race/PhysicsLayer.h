#pragma once
#include <cstdint>

namespace Zel {

// The game's named physics layers, looked up in the engine's layer table by name.
class PhysicsLayer {
 public:
  static int Default();
  static int Player();
  static int Floor();
  static int Gem();
  static int Key();
  // Bit masks for ray casts.
  static uint32_t FloorMask() { return 1u << Floor(); }
};

}  // namespace Zel
