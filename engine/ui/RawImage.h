#pragma once
#include <memory>

#include "engine/ui/Graphic.h"

namespace Engine::UI {

// A texture drawn as is (a render texture, a video frame): uvRect picks the part shown, as
// x, y, width, height in texture coordinates from the texture's bottom-left.
class RawImage : public Graphic {
 public:
  std::shared_ptr<const UiTexture> texture;
  glm::vec4 uvRect{0, 0, 1, 1};
  ZEL_FIELDS(Graphic, uvRect)

  std::shared_ptr<const UiTexture> MainTexture() const override { return texture; }
  void OnPopulateMesh(UiMesh& mesh, const UiRect& rect) override {
    // Texture rows run top first: bottom-up uvRect values flip in v.
    glm::vec2 uvMin(uvRect.x, 1 - uvRect.y), uvMax(uvRect.x + uvRect.z, 1 - (uvRect.y + uvRect.w));
    mesh.AddRect(rect.Min(), rect.Max(), uvMin, uvMax, color);
  }
};

}  // namespace Engine::UI
