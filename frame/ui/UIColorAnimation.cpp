/*
 * Advances a clock according to the wrap mode, samples the gradient at the elapsed fraction of the
 * length, and writes the chosen channels to the graphic. Start and frame callbacks share the same
 * step, so a colour is already applied at start.
 */
#include "frame/ui/UIColorAnimation.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/util/Random.h"

namespace Lumora {

void UIColorAnimation::OnCreate() {
  if (!graphic) graphic = GetComponent<Engine::UI::Graphic>();
  if (randomTime) time = Engine::Random::Global().Float(0, std::max(0.0f, length));
}

void UIColorAnimation::OnStart() {
  Step(Engine::Time::DeltaTime());
}

void UIColorAnimation::OnFrame() {
  Step(Engine::Time::DeltaTime());
}

void UIColorAnimation::Step(float dt) {
  const float len = std::max(0.0f, length);
  switch (wrapMode) {
    case WrapMode::Once:
      if (time < len) time = std::clamp(time + speed * dt, 0.0f, len);
      break;
    case WrapMode::Loop:
      time += speed * dt;
      // Overshoot is dropped, not carried into the next round.
      if (time > len) time = 0;
      break;
    case WrapMode::PingPong:
      time = std::clamp(time + timeAdvance * speed * dt, 0.0f, len);
      // The direction flips at either end: with length 1, 0.95 plus 0.1 clamps to 1, and the next
      // such step goes back to 0.9.
      if (time <= 0 || time >= len) timeAdvance = time <= 0 ? 1.0f : -1.0f;
      break;
  }
  if (!graphic) return;
  const glm::vec4 c = gradient.Evaluate(len > 0 ? time / len : 0);
  glm::vec4& out = graphic->color;
  switch (copyMode) {
    case CopyMode::All:
      out = c;
      break;
    case CopyMode::RGB:
      out = glm::vec4(glm::vec3(c), out.a);
      break;
    case CopyMode::A:
      out.a = c.a;
      break;
  }
}

}  // namespace Lumora
