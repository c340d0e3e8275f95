#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/UiMesh.h"
#include "engine/ui/UiNodeCache.h"

namespace Engine::UI {

// A copy of the graphic's mesh behind it, offset by effectDistance, in effectColor.
class Shadow : public Component, public UiMeshModifier {
 public:
  glm::vec4 effectColor{0, 0, 0, 0.5f};
  glm::vec2 effectDistance{1, -1};
  bool useGraphicAlpha = true;
  ZEL_FIELDS(Component, effectColor, effectDistance, useGraphicAlpha)

  void ModifyMesh(UiMesh& mesh) override;
  void OnCreate() override { UiNodeCache::Invalidate(); }
  void OnEnable() override { UiNodeCache::Invalidate(); }
  void OnDisable() override { UiNodeCache::Invalidate(); }
  void OnDestroy() override { UiNodeCache::Invalidate(); }

 protected:
  // Appends a tinted copy of the original mesh moved by offset.
  void AddCopy(UiMesh& mesh, const UiMesh& original, glm::vec2 offset) const;
};

// Four copies around the graphic, at (+-x, +-y) of effectDistance.
class Outline : public Shadow {
 public:
  void ModifyMesh(UiMesh& mesh) override;
};

}  // namespace Engine::UI
