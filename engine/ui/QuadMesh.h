#pragma once
#include <memory>
#include <vector>

#include "engine/assets/AssetField.h"
#include "engine/ui/Graphic.h"

namespace Engine::UI {

// A graphic made of free quads that all sample one sprite (UI particles, flying icons). Callers
// fill `quads` in the rectangle's local space each frame; nothing here allocates scene objects.
class QuadMesh : public Graphic {
 public:
  struct Quad {
    // Bottom-left, top-left, top-right, bottom-right: they take the sprite's matching corners.
    glm::vec2 corners[4]{};
    glm::vec4 color{1.0f};
  };

  std::shared_ptr<Sprite> sprite;  // none: plain white
  std::vector<Quad> quads;
  ZEL_FIELDS(Graphic, sprite)

  // A quad centred on `centre` with half extents, turned by `radians` about its centre.
  static Quad Make(glm::vec2 centre, glm::vec2 halfExtents, float radians, const glm::vec4& color);

  std::shared_ptr<const UiTexture> MainTexture() const override;
  void OnPopulateMesh(UiMesh& mesh, const UiRect& rect) override;
  // Quads are not hit by rays unless the caller says otherwise: the layer is decoration.
  QuadMesh() { raycastTarget = false; }
};

}  // namespace Engine::UI
