/*
 * Packs glyph bitmaps into one shared texture and returns their texture coordinates. Adding or
 * clearing raises the version, which makes Texture build a new record on its next call.
 */
#include "engine/ui/FontAtlas.h"

#include <algorithm>
#include <cstring>

#include "engine/ui/UiTextures.h"

namespace Engine {

namespace {
constexpr int kPad = 1;  // keeps bilinear sampling from bleeding between glyphs
}

FontAtlas& FontAtlas::Get() {
  static FontAtlas atlas;
  return atlas;
}

FontAtlas::FontAtlas()
    : pixels_(std::make_shared<std::vector<uint8_t>>(size_t(kSize) * kSize * 4, 0)),
      id_(UiTextures::NewId()) {
  // White everywhere: text colour comes from the vertices, coverage from alpha.
  for (size_t i = 0; i < pixels_->size(); i += 4)
    (*pixels_)[i] = (*pixels_)[i + 1] = (*pixels_)[i + 2] = 255;
}

void FontAtlas::Clear() {
  for (size_t i = 3; i < pixels_->size(); i += 4) (*pixels_)[i] = 0;
  shelfX_ = shelfY_ = shelfHeight_ = 0;
  ++generation_;
  ++version_;
}

// Fills a shelf from left to right, then opens the next one below the tallest box so far. Of two
// boxes 600 wide, the second would end at 1200, past 1024, so it starts a new shelf at x = 0.
bool FontAtlas::Place(int w, int h, int& x, int& y) {
  if (shelfX_ + w > kSize) {
    shelfY_ += shelfHeight_;
    shelfX_ = 0;
    shelfHeight_ = 0;
  }
  if (shelfY_ + h > kSize) return false;
  x = shelfX_;
  y = shelfY_;
  shelfX_ += w;
  shelfHeight_ = std::max(shelfHeight_, h);
  return true;
}

bool FontAtlas::Add(int width, int height, const uint8_t* coverage, int pitch, glm::vec2& uv0,
                    glm::vec2& uv1) {
  int w = width + 2 * kPad, h = height + 2 * kPad;
  if (w > kSize || h > kSize) return false;
  int x, y;
  // A full atlas is wiped and tried once more, so an Add can make all earlier coordinates stale;
  // callers compare Generation before and after.
  if (!Place(w, h, x, y)) {
    Clear();
    if (!Place(w, h, x, y)) return false;
  }
  x += kPad;
  y += kPad;
  auto& px = *pixels_;
  for (int row = 0; row < height; ++row)
    for (int col = 0; col < width; ++col)
      px[(size_t(y + row) * kSize + x + col) * 4 + 3] = coverage[row * pitch + col];
  uv0 = glm::vec2(x, y) / float(kSize);
  uv1 = glm::vec2(x + width, y + height) / float(kSize);
  ++version_;
  return true;
}

std::shared_ptr<const UiTexture> FontAtlas::Texture() {
  if (!texture_ || texture_->version != version_) {
    auto t = std::make_shared<UiTexture>();
    t->id = id_;
    t->version = version_;
    t->width = t->height = kSize;
    t->rgba = pixels_->data();
    // rgba points into the live pixel buffer, and owner keeps that buffer alive as long as the
    // record.
    t->owner = pixels_;
    texture_ = t;
  }
  return texture_;
}

}  // namespace Engine
