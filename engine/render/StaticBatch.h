#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace Engine {

class Material;
class Mesh;
class MeshRenderer;
class SceneObject;

// One draw for many: the meshes of renderers that never move or change, merged into a single
// mesh per material and layer, drawn by the renderer in their place. The sources stop drawing
// (`visible` off) but keep their objects, colliders and components, so nothing that reacts is
// touched. The merged mesh lies in a parent object's space and draws while that parent is
// active: neither the sources nor the parent may move afterwards. A batch is no scene object (it
// takes no object ids, which seed other things) and goes with its parent.
class StaticBatch {
 public:
  // Merges the renderers that can be (Mergeable) into one batch under parent per material and
  // layer that two or more of them share; a renderer alone in its group stays as it is. Returns
  // the batches made, in the order their groups first appear.
  static std::vector<StaticBatch*> Combine(const std::vector<MeshRenderer*>& renderers,
                                           SceneObject* parent, const std::string& name);
  // Drawn now and drawn the same way from one merged mesh: visible, enabled on an active object,
  // one opaque material (transparent meshes sort one by one), a mesh without a coarse version
  // (that is chosen per object by its size on screen).
  static bool Mergeable(MeshRenderer& renderer);

  // Every batch whose parent still stands, in the order they were made.
  static const std::vector<std::unique_ptr<StaticBatch>>& All();
  // The batches under one parent.
  static std::vector<StaticBatch*> Of(const SceneObject* parent);
  // Ends a batch: its sources draw again.
  static void Dissolve(StaticBatch* batch);

  const std::string& Name() const { return name_; }
  SceneObject* Parent() const { return parent_.Get(); }
  int Layer() const { return layer_; }
  const std::shared_ptr<Mesh>& SharedMesh() const { return mesh_; }
  const std::shared_ptr<Material>& SharedMaterial() const { return material_; }
  const std::vector<Ref<MeshRenderer>>& Sources() const { return sources_; }

  // Merged (the default once combined): the batch draws instead of its sources. Off: the sources
  // draw and the batch does not, for comparing the two.
  void SetMerged(bool merged);
  bool Merged() const { return merged_; }
  // Drawn this frame: merged, under an active parent.
  bool Draws() const;

 private:
  std::string name_;
  Ref<SceneObject> parent_;
  int layer_ = 0;
  std::shared_ptr<Mesh> mesh_;
  std::shared_ptr<Material> material_;
  std::vector<Ref<MeshRenderer>> sources_;
  bool merged_ = false;
};

}  // namespace Engine
