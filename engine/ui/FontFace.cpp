/*
 * Loads fonts through FreeType and caches what text needs from them by pixel size: line metrics,
 * advances, kerning and rendered glyphs. A FreeType face has one current size, so each lookup that
 * misses its cache goes through SetSize before it loads anything. GetGlyph renders into the shared
 * FontAtlas and compares generations to notice when the atlas has started over.
 */
#include "engine/ui/FontFace.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "engine/assets/Font.h"
#include "engine/core/Log.h"
#include "engine/ui/FontAtlas.h"

namespace Engine {

namespace {

FT_Library Library() {
  // Runs once. A failed start is kept as null, and FromBytes then returns null for every font.
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) {
      Log::Error("FreeType could not start");
      return static_cast<FT_Library>(nullptr);
    }
    return l;
  }();
  return lib;
}

uint64_t Key(uint32_t codepoint, int size) {
  // The size takes the upper 32 bits and the code point the lower, so code point 65 at size 20 and
  // at size 21 get separate entries.
  return (uint64_t(size) << 32) | codepoint;
}

constexpr int kMaxPixelSize = 512;

}  // namespace

std::shared_ptr<FontFace> FontFace::FromBytes(std::vector<uint8_t> bytes, std::string name) {
  FT_Library lib = Library();
  if (!lib || bytes.empty()) return nullptr;
  std::shared_ptr<FontFace> f(new FontFace());
  // FreeType reads from this memory for as long as the face is open and makes no copy, so the
  // object owns the bytes and must not change them.
  f->bytes_ = std::move(bytes);
  f->name_ = std::move(name);
  FT_Face face = nullptr;
  if (FT_New_Memory_Face(lib, f->bytes_.data(), static_cast<FT_Long>(f->bytes_.size()), 0, &face) !=
      0) {
    Log::Error("Not a font FreeType can read: " + f->name_);
    return nullptr;
  }
  f->face_ = face;
  return f;
}

std::shared_ptr<FontFace> FontFace::Default() {
  // The search runs once per process, and a null result is kept as well.
  static std::shared_ptr<FontFace> face = [] {
    const char* paths[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                           "/usr/share/fonts/TTF/DejaVuSans.ttf",
                           "/usr/share/fonts/dejavu/DejaVuSans.ttf"};
    for (const char* p : paths) {
      std::ifstream in(p, std::ios::binary);
      if (!in) continue;
      std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                 std::istreambuf_iterator<char>());
      if (auto f = FromBytes(std::move(bytes), "DejaVuSans")) return f;
    }
    Log::Error("The default UI font DejaVu Sans is missing (package fonts-dejavu-core)");
    return std::shared_ptr<FontFace>();
  }();
  return face;
}

std::shared_ptr<FontFace> FontFace::ForFont(const std::shared_ptr<Font>& font) {
  if (!font) return Default();
  static std::map<const Font*, std::pair<std::weak_ptr<Font>, std::shared_ptr<FontFace>>> cache;
  auto it = cache.find(font.get());
  // The key is an address, which a new font may get after an old one was freed. The weak pointer
  // tells the two apart.
  if (it != cache.end() && it->second.first.lock() == font) return it->second.second;
  auto face = FromBytes(font->bytes, font->name);
  if (!face) face = Default();
  // An unreadable font is stored with the default face, so its bytes are not parsed again on each
  // call.
  cache[font.get()] = {font, face};
  return face;
}

FontFace::~FontFace() {
  // bytes_ is a member and outlives this body, so the font data is still there while the face
  // closes.
  if (face_) FT_Done_Face(static_cast<FT_Face>(face_));
}

bool FontFace::SetSize(int pixelSize) {
  pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
  if (pixelSize == currentSize_) return true;
  // A width of 0 tells FreeType to use the height for both.
  if (FT_Set_Pixel_Sizes(static_cast<FT_Face>(face_), 0, static_cast<FT_UInt>(pixelSize)) != 0)
    return false;
  currentSize_ = pixelSize;
  return true;
}

FontFace::LineMetrics FontFace::Metrics(int pixelSize) {
  pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
  if (auto it = metrics_.find(pixelSize); it != metrics_.end()) return it->second;
  LineMetrics m;
  if (SetSize(pixelSize)) {
    FT_Size_Metrics& sm = static_cast<FT_Face>(face_)->size->metrics;
    // FreeType gives these in 1/64 pixel: a value of 1216 is 19 pixels.
    m.ascender = sm.ascender / 64.0f;
    m.descender = sm.descender / 64.0f;
    m.lineHeight = sm.height / 64.0f;
  }
  metrics_[pixelSize] = m;
  return m;
}

float FontFace::Advance(uint32_t codepoint, int pixelSize) {
  pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
  uint64_t key = Key(codepoint, pixelSize);
  if (auto it = advances_.find(key); it != advances_.end()) return it->second;
  float advance = 0;
  FT_Face face = static_cast<FT_Face>(face_);
  if (SetSize(pixelSize) && FT_Load_Char(face, codepoint, FT_LOAD_DEFAULT) == 0)
    advance = face->glyph->advance.x / 64.0f;
  // A failed load is stored as 0 too, so it is not tried again on every layout.
  advances_[key] = advance;
  return advance;
}

float FontFace::Kerning(uint32_t left, uint32_t right, int pixelSize) {
  FT_Face face = static_cast<FT_Face>(face_);
  // A larger code point would spill into the neighbouring bits of the key below and could return
  // another pair's value, so such pairs get no kerning.
  if (!FT_HAS_KERNING(face) || left > 0xFFFFF || right > 0xFFFFF) return 0;
  pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
  // 20 bits per code point and 24 for the size fit one key.
  uint64_t key = (uint64_t(pixelSize) << 40) | (uint64_t(left) << 20) | right;
  if (auto it = kerning_.find(key); it != kerning_.end()) return it->second;
  float k = 0;
  FT_Vector v{};
  if (SetSize(pixelSize) &&
      FT_Get_Kerning(face, FT_Get_Char_Index(face, left), FT_Get_Char_Index(face, right),
                     FT_KERNING_DEFAULT, &v) == 0)
    k = v.x / 64.0f;
  kerning_[key] = k;
  return k;
}

// Returns a cached glyph, or renders it into the atlas first. The reference points into glyphs_,
// which a later call may clear, so use or copy the glyph before asking for the next one.
const FontFace::Glyph& FontFace::GetGlyph(uint32_t codepoint, int pixelSize) {
  pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
  FontAtlas& atlas = FontAtlas::Get();
  CachedGlyph& c = glyphs_[Key(codepoint, pixelSize)];
  // Coordinates from an earlier generation point into an atlas that has since been wiped, so such
  // an entry is rendered again.
  if (c.generation == atlas.Generation()) return c.glyph;
  c.glyph = Glyph{};
  FT_Face face = static_cast<FT_Face>(face_);
  if (SetSize(pixelSize) && FT_Load_Char(face, codepoint, FT_LOAD_RENDER) == 0) {
    FT_GlyphSlot g = face->glyph;
    FT_Bitmap& bm = g->bitmap;
    c.glyph.bearing = {float(g->bitmap_left), float(g->bitmap_top)};
    c.glyph.size = {float(bm.width), float(bm.rows)};
    // A space has an empty bitmap and takes no room in the atlas; its bearing and size are still
    // recorded.
    if (bm.width > 0 && bm.rows > 0 && bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
      uint64_t before = atlas.Generation();
      c.glyph.valid =
          atlas.Add(int(bm.width), int(bm.rows), bm.buffer, bm.pitch, c.glyph.uv0, c.glyph.uv1);
      // The atlas may have started over to make room: this glyph is in the new one.
      if (atlas.Generation() != before) {
        // clear() destroys the entry c refers to, so it is copied out first. The other entries all
        // belong to the wiped atlas.
        CachedGlyph keep = c;
        glyphs_.clear();
        glyphs_[Key(codepoint, pixelSize)] = keep;
      }
    }
  }
  // c may refer to a destroyed entry by now, hence the new lookup. The generation is read after
  // Add, and is also stored for glyphs that failed, so they wait for the next restart of the atlas
  // before another try.
  CachedGlyph& out = glyphs_[Key(codepoint, pixelSize)];
  out.generation = atlas.Generation();
  return out.glyph;
}

}  // namespace Engine
