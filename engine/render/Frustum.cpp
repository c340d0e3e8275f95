#include "engine/render/Frustum.h"

#include <cmath>

namespace Engine {

Frustum::Frustum(const glm::mat4& m) {
  // Rows of the matrix (glm is column-major): each plane is the last row plus or minus another.
  const glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
  const glm::vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
  const glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
  const glm::vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
  planes_ = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
}

bool Frustum::Meets(const glm::vec3& lo, const glm::vec3& hi) const {
  for (const glm::vec4& p : planes_) {
    // The box corner farthest along the plane's normal: if even it is outside, all are.
    const glm::vec3 far(p.x >= 0 ? hi.x : lo.x, p.y >= 0 ? hi.y : lo.y, p.z >= 0 ? hi.z : lo.z);
    if (p.x * far.x + p.y * far.y + p.z * far.z + p.w < 0) return false;
  }
  return true;
}

void Frustum::WorldBox(const glm::mat4& model, const glm::vec3& localLo, const glm::vec3& localHi,
                       glm::vec3& lo, glm::vec3& hi) {
  const glm::vec3 centre = (localLo + localHi) * 0.5f, half = (localHi - localLo) * 0.5f;
  const glm::vec3 c = glm::vec3(model * glm::vec4(centre, 1));
  glm::vec3 e(0);
  for (int col = 0; col < 3; ++col)
    for (int row = 0; row < 3; ++row) e[row] += std::abs(model[col][row]) * half[col];
  lo = c - e;
  hi = c + e;
}

}  // namespace Engine
