#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/Button.h"

namespace Zel {

// A button that gives under the finger: while it is held down (and can be pressed) it shrinks a
// little, and springs back to the size it had when the finger leaves.
class UiPressFeedback : public Engine::Component {
 public:
  float pressedScale = 0.92f;
  ZEL_FIELDS(Engine::Component, pressedScale)

  bool Down() const { return down_; }

  void OnLateFrame() override;
  void OnDisable() override;

 private:
  void Release();

  Engine::Ref<Engine::UI::Button> button_;
  bool down_ = false;
  glm::vec3 rest_{1};
};

}  // namespace Zel
