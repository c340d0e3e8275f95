#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace Zel {

// Routes a race pickup to the counters of its kind, so race code need not know which screen
// shows them.
class UiResourceParticleManager : public Engine::Component {
 public:
  enum class Type { None = 0, Gem = 1, Key = 2 };
  Type type = Type::None;
  ZEL_FIELDS(Engine::Component, type)

  // The enabled managers.
  static inline std::vector<UiResourceParticleManager*> all;

  // For every enabled manager of type Gem / Key: the gem / key counters' Add.
  static void AddGem(int amount, Engine::Transform* start);
  static void AddKey(int amount, Engine::Transform* start);

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace Zel
