#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetField.h"
#include "engine/assets/Material.h"
#include "engine/core/Component.h"

namespace Engine {

// Draws the MeshFilter's mesh on the same object with shared materials: the renderer holds the
// material objects themselves, so recolouring one recolours every renderer that uses it. In
// prefabs the materials are asset paths ("materials": ["Materials/Road"]).
class MeshRenderer : public Component {
 public:
  std::vector<std::shared_ptr<Material>> materials;
  bool visible = true;
  ZEL_FIELDS(Component, materials, visible)

  // The first shared material (none without one).
  std::shared_ptr<Material> SharedMaterial();
  void SetSharedMaterial(std::shared_ptr<Material> m);
  const std::vector<std::shared_ptr<Material>>& SharedMaterials() const { return materials; }
  void SetSharedMaterials(std::vector<std::shared_ptr<Material>> m);
  // This renderer's own copy of its first material (made once, on first call).
  std::shared_ptr<Material> OwnMaterial();

  // Whether a material draws in the blended pass, back to front after the opaque meshes.
  static bool DrawsTransparent(const Material& m);

  // Enabled renderers on active objects, in enabling order.
  static const std::vector<MeshRenderer*>& All();

  ~MeshRenderer() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool ownCopy_ = false;
};

}  // namespace Engine
