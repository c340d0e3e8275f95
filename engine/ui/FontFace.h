#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

namespace Engine {

struct Font;

// A FreeType face over a font file's bytes: line metrics, advances and rasterised glyphs (in the
// shared FontAtlas) per pixel size. Works without a GL context; main thread only.
class FontFace {
 public:
  struct LineMetrics {
    float ascender = 0;   // above the baseline
    float descender = 0;  // below it (negative)
    float lineHeight = 0;
  };
  struct Glyph {
    bool valid = false;    // false: no bitmap (spaces) or it does not fit the atlas
    glm::vec2 bearing{0};  // left, top of the bitmap from the pen on the baseline
    glm::vec2 size{0};     // bitmap pixels
    glm::vec2 uv0{0}, uv1{0};
  };

  // DejaVu Sans from the system fonts; none (and a logged error) when it is missing.
  static std::shared_ptr<FontFace> Default();
  // The face for a font asset, shared by every label that uses it.
  static std::shared_ptr<FontFace> ForFont(const std::shared_ptr<Font>& font);
  // None when FreeType cannot read the bytes.
  static std::shared_ptr<FontFace> FromBytes(std::vector<uint8_t> bytes, std::string name);

  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  const std::string& Name() const { return name_; }
  LineMetrics Metrics(int pixelSize);
  float Advance(uint32_t codepoint, int pixelSize);
  // Extra advance between two code points from the font's kerning table (0 without one).
  float Kerning(uint32_t left, uint32_t right, int pixelSize);
  // Rasterised into the atlas on first use (and again after the atlas starts over).
  const Glyph& GetGlyph(uint32_t codepoint, int pixelSize);

 private:
  FontFace() = default;
  bool SetSize(int pixelSize);

  std::string name_;
  std::vector<uint8_t> bytes_;
  void* face_ = nullptr;  // FT_Face
  int currentSize_ = 0;
  std::unordered_map<uint64_t, float> advances_;
  struct CachedGlyph {
    Glyph glyph;
    uint64_t generation = 0;
  };
  std::unordered_map<uint64_t, CachedGlyph> glyphs_;
  std::unordered_map<int, LineMetrics> metrics_;
  std::unordered_map<uint64_t, float> kerning_;
};

}  // namespace Engine
