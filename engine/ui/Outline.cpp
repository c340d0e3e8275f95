/*
 * Adds tinted, offset copies of a graphic's mesh beneath the original. Each ModifyMesh takes a
 * snapshot, clears the mesh, appends the copies and puts the untouched original last so that it
 * draws on top. An empty mesh stays empty.
 */
#include "engine/ui/Outline.h"

namespace Engine::UI {

void Shadow::AddCopy(UiMesh& mesh, const UiMesh& original, glm::vec2 offset) const {
  // Indices in the source count from its own first vertex, so they are shifted by the number of
  // vertices already present.
  uint32_t base = static_cast<uint32_t>(mesh.vertices.size());
  for (UiVertex v : original.vertices) {
    v.position += offset;
    // With useGraphicAlpha a half-transparent vertex under an effect alpha of 0.5 gives 0.25, so
    // the effect fades with the graphic.
    float a = useGraphicAlpha ? v.color.a * effectColor.a : effectColor.a;
    v.color = glm::vec4(glm::vec3(effectColor), a);
    mesh.vertices.push_back(v);
  }
  for (uint32_t i : original.indices) mesh.indices.push_back(base + i);
}

void Shadow::ModifyMesh(UiMesh& mesh) {
  if (mesh.vertices.empty()) return;
  UiMesh original = mesh;
  mesh.Clear();
  AddCopy(mesh, original, effectDistance);
  uint32_t base = static_cast<uint32_t>(mesh.vertices.size());
  mesh.vertices.insert(mesh.vertices.end(), original.vertices.begin(), original.vertices.end());
  for (uint32_t i : original.indices) mesh.indices.push_back(base + i);
}

void Outline::ModifyMesh(UiMesh& mesh) {
  if (mesh.vertices.empty()) return;
  UiMesh original = mesh;
  mesh.Clear();
  glm::vec2 d = effectDistance;
  // Together with the original this makes five times the vertices: a 4-vertex quad becomes 20.
  for (glm::vec2 o :
       {glm::vec2(d.x, d.y), glm::vec2(d.x, -d.y), glm::vec2(-d.x, d.y), glm::vec2(-d.x, -d.y)})
    AddCopy(mesh, original, o);
  uint32_t base = static_cast<uint32_t>(mesh.vertices.size());
  mesh.vertices.insert(mesh.vertices.end(), original.vertices.begin(), original.vertices.end());
  for (uint32_t i : original.indices) mesh.indices.push_back(base + i);
}

}  // namespace Engine::UI
