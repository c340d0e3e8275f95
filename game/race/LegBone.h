#pragma once
#include "engine/core/Component.h"

namespace Zel {

// The leg's reach toward its foot target: the bone stretches from its parent's origin to the
// target, so the drawn leg follows the planted foot.
class LegBone : public Engine::Component {
 public:
  Engine::Ref<Engine::SceneObject> target;
  float thickness = 0.14f;
  ZEL_FIELDS(Engine::Component, target, thickness)

  void OnLateFrame() override;
};

}  // namespace Zel
