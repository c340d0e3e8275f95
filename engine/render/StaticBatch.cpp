/*
 * Sorts eligible renderers into groups by material and layer, bakes each group of two or more into
 * one mesh in the parent's space, and hides the sources. One registry owns the batches, and
 * callers get raw pointers into it. A batch stays valid until Dissolve, or until a pass through
 * All finds its parent gone; Of and Combine make that pass too. SetMerged is the single switch
 * between batch and sources, so each path that removes a batch calls it first.
 */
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

// Requiring `visible` also keeps out renderers already hidden by a merged batch, so combining the
// same list twice does not batch them twice.
bool StaticBatch::Mergeable(MeshRenderer& r) {
  if (!r.visible || !r.IsActiveAndEnabled() || r.materials.size() != 1) return false;
  const auto& material = r.materials.front();
  if (!material || MeshRenderer::DrawsTransparent(*material)) return false;
  auto* filter = r.GetComponent<MeshFilter>();
  if (!filter) return false;
  const auto& mesh = filter->SharedMesh();
  return mesh && !mesh->coarse && !mesh->indices.empty() && mesh->Validate().empty();
}

namespace {
std::vector<std::unique_ptr<StaticBatch>>& Registry() {
  // Never freed: renderers and objects going during static destruction may still look.
  static auto* all = new std::vector<std::unique_ptr<StaticBatch>>();
  return *all;
}
}  // namespace

const std::vector<std::unique_ptr<StaticBatch>>& StaticBatch::All() {
  auto& all = Registry();
  // This can shrink the vector, so don't call All, Of or Combine while iterating the reference an
  // earlier All returned.
  std::erase_if(all, [](const std::unique_ptr<StaticBatch>& b) {
    if (b->Parent()) return false;
    b->SetMerged(false);  // sources that outlive the parent draw themselves again
    return true;
  });
  return all;
}

std::vector<StaticBatch*> StaticBatch::Of(const SceneObject* parent) {
  std::vector<StaticBatch*> out;
  for (const auto& b : All())
    if (b->Parent() == parent) out.push_back(b.get());
  return out;
}

void StaticBatch::Dissolve(StaticBatch* batch) {
  auto& all = Registry();
  // The pointer is only compared until it matches, so null or an already removed batch does
  // nothing.
  for (auto it = all.begin(); it != all.end(); ++it)
    if (it->get() == batch) {
      // Must come before the erase, which destroys the batch and its list of sources; they would
      // otherwise stay hidden.
      batch->SetMerged(false);
      all.erase(it);
      return;
    }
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
    // Materials match by pointer, so two equal but separate ones make two groups. The linear
    // search over a vector keeps groups in order of first appearance.
    auto it = std::find_if(groups.begin(), groups.end(),
                           [&](const Group& g) { return g.material == m && g.layer == layer; });
    if (it == groups.end()) {
      groups.push_back({m, layer, {}});
      it = groups.end() - 1;
    }
    // A renderer listed twice would be baked twice and could fill a group of two on its own.
    if (std::find(it->members.begin(), it->members.end(), r) == it->members.end())
      it->members.push_back(r);
  }

  std::vector<StaticBatch*> made;
  if (!parent) return made;
  All();  // batches of parents that are gone leave first
  const glm::mat4 toParent = parent->GetTransform().WorldToLocalMatrix();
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
      // Source space to world, then world to parent space. With no rotation or scale, a source at
      // x = 12 under a parent at x = 10 is baked at x = 2.
      const glm::mat4 model = toParent * r->GetTransform().LocalToWorldMatrix();
      // Taken before Append, so the winding swap below touches this source's triangles and not
      // those baked earlier.
      const size_t first = mesh->indices.size();
      mesh->Append(source, model);
      // A mirrored object was drawn with its winding flipped back; baked in, its triangles turn.
      if (glm::determinant(glm::mat3(model)) < 0)
        for (size_t i = first; i + 2 < mesh->indices.size(); i += 3)
          std::swap(mesh->indices[i + 1], mesh->indices[i + 2]);
    }
    auto batch = std::make_unique<StaticBatch>();
    batch->name_ = name + " " + g.members.front()->materials.front()->name;
    mesh->name = batch->name_;
    batch->parent_ = parent;
    batch->layer_ = g.layer;
    batch->mesh_ = std::move(mesh);
    batch->material_ = g.members.front()->materials.front();
    batch->sources_.assign(g.members.begin(), g.members.end());
    batch->SetMerged(true);
    // The raw pointer is taken before the move; moving the unique_ptr leaves the batch itself
    // where it is.
    made.push_back(batch.get());
    Registry().push_back(std::move(batch));
  }
  return made;
}

void StaticBatch::SetMerged(bool merged) {
  merged_ = merged;
  // Sources destroyed since the merge resolve to null and are skipped. `visible` is overwritten,
  // not restored, so a value set by hand in between is lost.
  for (const auto& s : sources_)
    if (MeshRenderer* r = s.Get()) r->visible = !merged;
}

bool StaticBatch::Draws() const {
  const SceneObject* p = parent_.Get();
  return merged_ && p && p->ActiveInHierarchy();
}

}  // namespace Engine
