#include "engine/render/StaticBatch.h"

#include <algorithm>
#include <utility>

#include <glm/glm.hpp>

#include "engine/assets/Material.h"
#include "engine/assets/Mesh.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace Engine {

bool StaticBatch::Mergeable(MeshRenderer& r) {
  if (!r.visible || !r.IsActiveAndEnabled() || r.materials.size() != 1) return false;
  const auto& material = r.materials.front();
  if (!material || MeshRenderer::DrawsTransparent(*material)) return false;
  auto* filter = r.GetComponent<MeshFilter>();
  if (!filter) return false;
  const auto& mesh = filter->SharedMesh();
  return mesh && !mesh->coarse && !mesh->indices.empty() && mesh->Validate().empty();
}

std::vector<StaticBatch*> StaticBatch::Combine(const std::vector<MeshRenderer*>& renderers,
                                               SceneObject* parent, const std::string& name) {
  struct Group {
    Material* material;
    int layer;
    std::vector<MeshRenderer*> members;
  };
  std::vector<Group> groups;
  for (MeshRenderer* r : renderers) {
    if (!r || !Mergeable(*r)) continue;
    Material* m = r->materials.front().get();
    const int layer = r->GetSceneObject()->Layer();
    auto it = std::find_if(groups.begin(), groups.end(),
                           [&](const Group& g) { return g.material == m && g.layer == layer; });
    if (it == groups.end()) {
      groups.push_back({m, layer, {}});
      it = groups.end() - 1;
    }
    if (std::find(it->members.begin(), it->members.end(), r) == it->members.end())
      it->members.push_back(r);
  }

  const glm::mat4 toParent = parent ? parent->GetTransform().WorldToLocalMatrix() : glm::mat4(1.0f);
  std::vector<StaticBatch*> made;
  for (const Group& g : groups) {
    if (g.members.size() < 2) continue;
    auto mesh = std::make_shared<Mesh>();
    size_t vertices = 0, indices = 0;
    for (MeshRenderer* r : g.members) {
      const auto& source = r->GetComponent<MeshFilter>()->SharedMesh();
      vertices += source->positions.size();
      indices += source->indices.size();
    }
    mesh->positions.reserve(vertices);
    mesh->indices.reserve(indices);
    for (MeshRenderer* r : g.members) {
      const Mesh& source = *r->GetComponent<MeshFilter>()->SharedMesh();
      const glm::mat4 model = toParent * r->GetTransform().LocalToWorldMatrix();
      const size_t first = mesh->indices.size();
      mesh->Append(source, model);
      // A mirrored object was drawn with its winding flipped back; baked in, its triangles turn.
      if (glm::determinant(glm::mat3(model)) < 0)
        for (size_t i = first; i + 2 < mesh->indices.size(); i += 3)
          std::swap(mesh->indices[i + 1], mesh->indices[i + 2]);
    }
    mesh->name = name + " " + g.members.front()->materials.front()->name;

    SceneObject* o = SceneObject::Create(mesh->name, parent);
    o->SetLayer(g.layer);
    o->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
    auto* renderer = o->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterial(g.members.front()->materials.front());
    auto* batch = o->AddComponent<StaticBatch>();
    batch->renderer_ = renderer;
    batch->sources_.assign(g.members.begin(), g.members.end());
    batch->SetMerged(true);
    made.push_back(batch);
  }
  return made;
}

void StaticBatch::SetMerged(bool merged) {
  merged_ = merged;
  if (MeshRenderer* r = renderer_.Get()) r->visible = merged;
  for (const auto& s : sources_)
    if (MeshRenderer* r = s.Get()) r->visible = !merged;
}

void StaticBatch::OnDestroy() {
  if (merged_) SetMerged(false);
}

}  // namespace Engine
