/*
 * Keeps one process-wide list of enabled renderers and manages each renderer's materials. Enabling
 * appends to the list, while disabling or destroying removes. The first material is shared until
 * OwnMaterial swaps in a clone, and ownCopy_ records that swap until a setter brings in new
 * materials.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>

namespace Engine {

namespace {
std::vector<MeshRenderer*>& Registry() {
  // Never freed: components deleted during static destruction still find it.
  static auto* all = new std::vector<MeshRenderer*>();
  return *all;
}
}  // namespace

// The live list, not a copy: enabling or disabling a renderer while looping over it invalidates
// the iterators.
const std::vector<MeshRenderer*>& MeshRenderer::All() {
  return Registry();
}

MeshRenderer::~MeshRenderer() {
  // Never left behind in the list, whatever path the object took out of the scene.
  auto& v = Registry();
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

void MeshRenderer::OnEnable() {
  Registry().push_back(this);
}

void MeshRenderer::OnDisable() {
  auto& v = Registry();
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

bool MeshRenderer::DrawsTransparent(const Material& m) {
  const std::string& s = m.Shader();
  // "Transparent" may stand anywhere in the shader name, but Particle and Text must match whole.
  return s.find("Transparent") != std::string::npos || s == "Particle" || s == "Text" ||
         m.GetFloat("transparent", 0) > 0;
}

std::shared_ptr<Material> MeshRenderer::SharedMaterial() {
  return materials.empty() ? nullptr : materials.front();
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> m) {
  if (materials.empty())
    materials.push_back(std::move(m));
  else
    materials.front() = std::move(m);
  ownCopy_ = false;
}

void MeshRenderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> m) {
  materials = std::move(m);
  ownCopy_ = false;
}

std::shared_ptr<Material> MeshRenderer::OwnMaterial() {
  auto first = SharedMaterial();
  if (!first) return nullptr;
  if (!ownCopy_) {
    // Only slot 0 is replaced; the renderers that shared the old material keep it.
    materials.front() = first->Clone();
    ownCopy_ = true;
  }
  return materials.front();
}

}  // namespace Engine
