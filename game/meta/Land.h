#pragma once
#include <cstdint>
#include <optional>

#include "engine/core/Component.h"
#include "game/meta/LandConfig.h"

namespace Zel {

// The controller on the root of a land scene, and the static rules of lands: which land is the
// newest open one, what the next one needs, and the keys won in races that open them.
class Land : public Engine::Component {
 public:
  // The land scene now loaded and its configuration, or none.
  static inline Engine::Ref<Land> current;
  static inline std::optional<LandConfig> config;

  // Forgets the loaded land.
  static void Clear();
  // Index of the newest open land: the number of lands whose key requirement the profile's keys
  // meet, minus 1 (so -1 while even the first land is closed).
  static int LastUnlocked();
  static int Count();
  // Whether landIndex names a land of the configuration.
  static bool Exists(int landIndex);
  // Keys that open the land, or -1 when there is no such land.
  static int32_t GetRequiredKeys(int landIndex);
  // Keys won in a race: the profile earns them with place "win" and item "win".
  static void EarnKey(int32_t amount);
};

}  // namespace Zel
