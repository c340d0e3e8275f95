#pragma once
#include "engine/core/Component.h"

namespace Zel {

// Clatters when anything hits it: one of the sound table's contact clips, chosen at random.
class Obstacle : public Engine::Component {
 public:
  void OnCollisionEnter(const Engine::Collision& collision) override;
};

}  // namespace Zel
