#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/RectTransform.h"
#include "game/race/press/Press.h"

namespace Zel {

// A full-screen touch area that turns the pointer into up, down and hold: a touch is Down in
// its first frame and Hold from its second; lifting or sliding off it is Up.
class UiPlayerControllerBase : public Engine::Component {
 public:
  // On-screen controls read the pointer after the event system and before everything else.
  static constexpr int kExecutionOrder = -50;
  using State = Press;

  Engine::Event<State> onStateChanged;
  Engine::Ref<Engine::RectTransform> rectTransform;
  State state = State::Up;
  glm::vec2 position{0};
  glm::vec2 delta{0};

  void OnCreate() override;
  void OnFrame() override;

 protected:
  void BaseUpdate();
  void SetState(State s);
};

}  // namespace Zel
