#pragma once
#include "engine/core/Component.h"

namespace Zel {

// A zone that makes runners heavier (or lighter): mass / factor inside, restored on leaving.
class MassModifier : public Engine::Component {
 public:
  float factor = 0.5f;
  ZEL_FIELDS(Engine::Component, factor)

  void OnTriggerEnter(Engine::Collider* other) override;
  void OnTriggerExit(Engine::Collider* other) override;
};

}  // namespace Zel
