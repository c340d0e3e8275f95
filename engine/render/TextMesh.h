#pragma once
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/UiDrawList.h"

namespace Engine {

// Text standing in the 3D world, in the object's local xy plane (facing -z, toward a camera
// that looks along +z). fontSize is the pixel size the glyphs are rasterised at; characterSize
// is the world height of one line at that size.
class TextMesh : public Component {
 public:
  enum class Anchor {
    UpperLeft = 0,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
  };
  enum class Alignment { Left = 0, Center = 1, Right = 2 };

  std::string text;
  std::string font;  // asset path; empty: the default font
  int fontSize = 48;
  float characterSize = 1.0f;
  float lineSpacing = 1.0f;
  Anchor anchor = Anchor::MiddleCenter;
  Alignment alignment = Alignment::Center;
  glm::vec4 color{1};
  ZEL_FIELDS(Component, text, font, fontSize, characterSize, lineSpacing, anchor, alignment, color)

  // Triangles in the object's local space (x right, y up), with uv into the atlas texture.
  struct Geometry {
    std::vector<UiVertex> vertices;  // position: local xy
    std::vector<uint32_t> indices;
    std::shared_ptr<const UiTexture> texture;
    glm::vec2 size{0};  // local extent of the text block
  };
  // Lays the text out (cached until a field changes). Empty without a font.
  const Geometry& Layout();

  static const std::vector<TextMesh*>& All();
  ~TextMesh() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Geometry geometry_;
  std::string laidText_;
  std::string laidFont_;
  int laidSize_ = -1;
  float laidChar_ = -1, laidSpacing_ = -1;
  Anchor laidAnchor_ = Anchor::MiddleCenter;
  Alignment laidAlign_ = Alignment::Center;
  uint64_t laidAtlasVersion_ = 0;
};

}  // namespace Engine
