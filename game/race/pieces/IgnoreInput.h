#pragma once
#include "engine/core/Component.h"

namespace Zel {

// A zone inside which runners ignore presses and holds.
class IgnoreInput : public Engine::Component {
 public:
  void OnTriggerEnter(Engine::Collider* other) override;
  void OnTriggerExit(Engine::Collider* other) override;
};

}  // namespace Zel
