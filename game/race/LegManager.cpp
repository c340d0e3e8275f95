/*
 * Eases the group's scale toward a goal each frame. ChangeState only sets the goal and speed from
 * the configuration, so a switch made halfway carries on from the current scale; ChangeIkState
 * passes a state to the legs and leaves the scale alone.
 */
#include "game/race/LegManager.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "game/data/Config.h"

namespace Zel {

void LegManager::ChangeState(StateMode newState) {
  state = newState;
  const auto& leg = Config::StaticData().character.leg;
  if (newState == StateMode::Close) {
    goalScale = glm::vec3(1) * leg.closeModeScale;
    scaleSpeed = leg.closingSpeed;
  } else {
    goalScale = glm::vec3(1);
    scaleSpeed = leg.openingSpeed;
  }
}

void LegManager::ChangeIkState(Leg::StateMode legState) {
  for (auto& l : legs)
    if (l) l->ChangeState(legState);
}

void LegManager::OnStart() {
  ChangeState(StateMode::Open);
}

void LegManager::OnFrame() {
  float t = std::clamp(Engine::Time::DeltaTime() * scaleSpeed, 0.0f, 1.0f);
  Engine::Transform& tr = GetTransform();
  tr.SetLocalScale(glm::mix(tr.LocalScale(), goalScale, t));
}

}  // namespace Zel
