#pragma once
#include <memory>
#include <string>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/assets/Image.h"

namespace Engine {

// A rectangle of an image with a 9-slice border, for UI images.
//
// Files: NAME.png alone is a sprite of the whole image. NAME.sprite.json describes one cut:
//   {"image": "UI/Atlas",          // image asset path; default: the PNG of the same name
//    "rect": [x, y, width, height],  // pixels from the image's top-left; default: all of it
//    "border": [left, top, right, bottom],  // pixels kept unscaled by 9-slicing; default 0
//    "pivot": [0.5, 0.5],          // 0..1 of the rect from its bottom-left
//    "pixelsPerUnit": 100}
struct Sprite {
  std::string name;  // the asset path
  std::shared_ptr<Image> image;
  glm::vec4 rect{0};    // x, y, width, height in pixels, top-left origin
  glm::vec4 border{0};  // left, top, right, bottom in pixels
  glm::vec2 pivot{0.5f};
  float pixelsPerUnit = 100;

  glm::vec2 Size() const { return {rect.z, rect.w}; }
  bool HasBorder() const { return border != glm::vec4(0); }
  // Texture coordinates of the rect's corners (u to the right, v down from the image's top).
  glm::vec2 UvMin() const;
  glm::vec2 UvMax() const;

  static std::shared_ptr<Sprite> FromImage(std::shared_ptr<Image> image);
};

}  // namespace Engine
