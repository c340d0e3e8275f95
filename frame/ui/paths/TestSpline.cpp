#include "frame/ui/paths/TestSpline.h"

namespace Lumora {

void TestSpline::OnFrame() {
  Spline* s = spline.Get();
  if (!s) return;
  const Section::Point p = s->GetPoint(distance);
  Engine::Transform& t = GetTransform();
  t.SetPosition(p.position);
  // No direction (no path): keep the current facing.
  if (glm::dot(p.forward, p.forward) > 1e-12f) {
    const glm::vec3 up = glm::dot(p.upward, p.upward) > 1e-12f ? p.upward : glm::vec3(0, 1, 0);
    t.LookAt(p.position + p.forward, up);
  }
}

}  // namespace Lumora
