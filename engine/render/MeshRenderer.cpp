#include "engine/render/MeshRenderer.h"

#include <algorithm>

#include "engine/assets/AssetStore.h"
#include "engine/core/Log.h"

namespace Engine {

namespace {
std::vector<MeshRenderer*>& Registry() {
  static std::vector<MeshRenderer*> all;
  return all;
}
}  // namespace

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

const std::vector<std::shared_ptr<Material>>& MeshRenderer::SharedMaterials() {
  if (!resolved_) {
    resolved_ = true;
    for (const std::string& path : materials) {
      auto m = AssetStore::Load<Material>(path);
      if (!m)
        Log::Error("MeshRenderer on " + Name() + ": no material " + path);
      else
        shared_.push_back(std::move(m));
    }
  }
  return shared_;
}

std::shared_ptr<Material> MeshRenderer::SharedMaterial() {
  auto& m = SharedMaterials();
  return m.empty() ? nullptr : m.front();
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> m) {
  SharedMaterials();
  if (shared_.empty())
    shared_.push_back(std::move(m));
  else
    shared_.front() = std::move(m);
  ownCopy_ = false;
}

void MeshRenderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> m) {
  resolved_ = true;
  shared_ = std::move(m);
  ownCopy_ = false;
}

std::shared_ptr<Material> MeshRenderer::OwnMaterial() {
  auto first = SharedMaterial();
  if (!first) return nullptr;
  if (!ownCopy_) {
    shared_.front() = first->Clone();
    ownCopy_ = true;
  }
  return shared_.front();
}

}  // namespace Engine
