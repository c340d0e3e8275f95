#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace Engine {

class Material;
class MeshRenderer;
class SceneObject;

// One draw for many: the meshes of renderers that never move or change, merged into a single
// mesh per material and layer. The batch's object draws them; the sources stop drawing
// (`visible` off) but keep their objects, colliders and components, so nothing that reacts is
// touched. The merged mesh lies in the batch parent's space: neither the sources nor that parent
// may move afterwards. A batch that goes lets its sources draw again.
class StaticBatch : public Component {
 public:
  // Merges the renderers that can be (Mergeable) into one new object under parent per material
  // and layer that two or more of them share; a renderer alone in its group stays as it is.
  // Returns the batches made, in the order their groups first appear.
  static std::vector<StaticBatch*> Combine(const std::vector<MeshRenderer*>& renderers,
                                           SceneObject* parent, const std::string& name);
  // Drawn now and drawn the same way from one merged mesh: visible, enabled on an active object,
  // one opaque material (transparent meshes sort one by one), a mesh without a coarse version
  // (that is chosen per object by its size on screen).
  static bool Mergeable(MeshRenderer& renderer);

  const std::vector<Ref<MeshRenderer>>& Sources() const { return sources_; }
  // Merged (the default once combined): the batch draws instead of its sources. Off: the sources
  // draw and the batch does not, for comparing the two.
  void SetMerged(bool merged);
  bool Merged() const { return merged_; }

  void OnDestroy() override;

 private:
  std::vector<Ref<MeshRenderer>> sources_;
  Ref<MeshRenderer> renderer_;
  bool merged_ = false;
};

}  // namespace Engine
