/*
 * Centres the bone between hip and foot, aims its z axis at the foot and stretches it, late in the
 * frame after Leg has moved its targets.
 */
#include "game/race/LegBone.h"

#include <glm/glm.hpp>

#include "game/race/Leg.h"

namespace Zel {

void LegBone::OnLateFrame() {
  Engine::Transform& t = GetTransform();
  Engine::Transform* hip = t.Parent();
  if (!target || !hip || !Leg::DrawsPictures()) return;
  glm::vec3 from = hip->Position();
  glm::vec3 to = target->GetTransform().Position();
  glm::vec3 d = to - from;
  float len = glm::length(d);
  if (len < 1e-4f) return;
  t.SetPosition((from + to) * 0.5f);
  // A nearly vertical bone needs another up vector, since LookAt cannot use one parallel to its
  // direction.
  glm::vec3 up = std::abs(d.y) / len > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  t.LookAt(to, up);
  glm::vec3 world = hip->LossyScale();
  float s = std::max(1e-4f, world.x);
  t.SetLocalScale({thickness, thickness, len / s});
}

}  // namespace Zel
