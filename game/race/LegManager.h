#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "game/race/Leg.h"

namespace Zel {

// Scales the whole leg group out to walk and in to roll.
class LegManager : public Engine::Component {
 public:
  enum class StateMode { Open = 0, Close = 1 };

  std::vector<Engine::Ref<Leg>> legs;
  ZEL_FIELDS(Engine::Component, legs)

  StateMode state = StateMode::Close;
  glm::vec3 goalScale{0};
  float scaleSpeed = 1;

  void ChangeState(StateMode newState);
  void ChangeIkState(Leg::StateMode legState);

  void OnStart() override;
  void OnFrame() override;
};

}  // namespace Zel
