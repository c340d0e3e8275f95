#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/physics/Joint.h"

namespace Zel {

// Keeps a joint's anchors where the template put them.
class JointAnchorReseter : public Engine::Component {
 public:
  Engine::Ref<Engine::Joint> joint;
  glm::vec3 anchor{0};
  glm::vec3 connectedAnchor{0};

  void OnCreate() override;
  void OnFrame() override;
};

}  // namespace Zel
