/*
 * Converts a sprite's pixel rectangle to texture coordinates and builds sprites that cover a whole
 * image.
 */
#include "engine/assets/Sprite.h"

namespace Engine {

glm::vec2 Sprite::UvMin() const {
  if (!image || image->width == 0 || image->height == 0) return glm::vec2(0);
  return {rect.x / static_cast<float>(image->width), rect.y / static_cast<float>(image->height)};
}

glm::vec2 Sprite::UvMax() const {
  if (!image || image->width == 0 || image->height == 0) return glm::vec2(1);
  // With x 32 and width 64 in an image 128 wide, u runs from 0.25 to 0.75.
  return {(rect.x + rect.z) / static_cast<float>(image->width),
          (rect.y + rect.w) / static_cast<float>(image->height)};
}

std::shared_ptr<Sprite> Sprite::FromImage(std::shared_ptr<Image> image) {
  auto s = std::make_shared<Sprite>();
  if (image) {
    s->name = image->name;
    s->rect = {0, 0, image->width, image->height};
  }
  s->image = std::move(image);
  return s;
}

}  // namespace Engine
