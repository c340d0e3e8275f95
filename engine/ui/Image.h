#pragma once
#include <memory>

#include "engine/assets/AssetField.h"
#include "engine/ui/Graphic.h"

namespace Engine::UI {

// A sprite (or plain colour) in the rectangle: stretched, 9-sliced by the sprite's border, or
// filled part-way (bars, radial timers) by fillAmount.
class Image : public Graphic {
 public:
  enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
  enum class FillMethod {
    Horizontal = 0,
    Vertical = 1,
    Radial90 = 2,
    Radial180 = 3,
    Radial360 = 4
  };
  // fillOrigin values: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; Radial90 0 bottom
  // left, 1 top left, 2 top right, 3 bottom right; Radial180 and Radial360 0 bottom, 1 left,
  // 2 top, 3 right.

  std::shared_ptr<Sprite> sprite;
  Type type = Type::Simple;
  bool preserveAspect = false;
  bool fillCenter = true;
  FillMethod fillMethod = FillMethod::Radial360;
  float fillAmount = 1.0f;
  bool fillClockwise = true;
  int fillOrigin = 0;
  float pixelsPerUnitMultiplier = 1.0f;
  ZEL_FIELDS(Graphic, sprite, type, preserveAspect, fillCenter, fillMethod, fillAmount,
             fillClockwise, fillOrigin, pixelsPerUnitMultiplier)

  void SetFillAmount(float v);

  std::shared_ptr<const UiTexture> MainTexture() const override;
  void OnPopulateMesh(UiMesh& mesh, const UiRect& rect) override;

 private:
  void Simple(UiMesh& mesh, UiRect rect, glm::vec2 uv0, glm::vec2 uv1) const;
  void Sliced(UiMesh& mesh, const UiRect& rect, glm::vec2 uv0, glm::vec2 uv1) const;
  void Filled(UiMesh& mesh, const UiRect& rect, glm::vec2 uv0, glm::vec2 uv1) const;
};

}  // namespace Engine::UI
