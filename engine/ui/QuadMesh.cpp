/*
 * Turns a caller-filled list of quads into one mesh sampling a single sprite. Make computes
 * rotated corners in the order OnPopulateMesh pairs with the sprite's texture corners, so
 * hand-built quads must keep that order too.
 */
#include "engine/ui/QuadMesh.h"

#include <cmath>

#include "engine/ui/UiTextures.h"

namespace Engine::UI {

QuadMesh::Quad QuadMesh::Make(glm::vec2 centre, glm::vec2 h, float radians,
                              const glm::vec4& color) {
  float c = std::cos(radians), s = std::sin(radians);
  // Rotates counter-clockwise about the origin before moving to the centre: with half extents (2,
  // 1) and a quarter turn, corner (-2, -1) lands at (1, -2) from the centre.
  auto turn = [&](glm::vec2 p) { return centre + glm::vec2(p.x * c - p.y * s, p.x * s + p.y * c); };
  Quad q;
  q.corners[0] = turn({-h.x, -h.y});
  q.corners[1] = turn({-h.x, h.y});
  q.corners[2] = turn({h.x, h.y});
  q.corners[3] = turn({h.x, -h.y});
  q.color = color;
  return q;
}

std::shared_ptr<const UiTexture> QuadMesh::MainTexture() const {
  return sprite ? UiTextures::ForImage(sprite->image) : nullptr;
}

void QuadMesh::OnPopulateMesh(UiMesh& mesh, const UiRect&) {
  glm::vec2 uv0(0), uv1(0);
  if (sprite && sprite->image) {
    uv0 = sprite->UvMin();  // top-left
    uv1 = sprite->UvMax();  // bottom-right
  }
  const glm::vec2 uvs[4] = {{uv0.x, uv1.y}, {uv0.x, uv0.y}, {uv1.x, uv0.y}, {uv1.x, uv1.y}};
  for (const Quad& q : quads) {
    // The graphic's own colour multiplies each quad's, so it can tint or fade the whole layer.
    glm::vec4 c = q.color * color;
    mesh.AddQuad({q.corners[0], uvs[0], c}, {q.corners[1], uvs[1], c}, {q.corners[2], uvs[2], c},
                 {q.corners[3], uvs[3], c});
  }
}

}  // namespace Engine::UI
