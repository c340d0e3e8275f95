#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/UiDrawList.h"

namespace Engine {

// One texture holding the rasterised glyphs of every font and size (white, coverage in alpha),
// packed in shelves. When it is full it starts over empty and bumps its generation, so glyph
// caches and text meshes know their texture coordinates went stale.
class FontAtlas {
 public:
  static constexpr int kSize = 1024;
  static FontAtlas& Get();

  // Copies an 8-bit coverage bitmap in; false when it cannot fit even in an empty atlas.
  // uv0 is the top-left texel corner, uv1 the bottom-right.
  bool Add(int width, int height, const uint8_t* coverage, int pitch, glm::vec2& uv0,
           glm::vec2& uv1);
  uint64_t Generation() const { return generation_; }
  // The texture as drawn now (a new record, same id, after glyphs were added).
  std::shared_ptr<const UiTexture> Texture();
  // Empties the atlas (tests, or when it filled up).
  void Clear();

 private:
  FontAtlas();
  bool Place(int w, int h, int& x, int& y);

  std::shared_ptr<std::vector<uint8_t>> pixels_;
  std::shared_ptr<const UiTexture> texture_;
  uint64_t id_;
  uint64_t version_ = 1;
  uint64_t generation_ = 1;
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
};

}  // namespace Engine
