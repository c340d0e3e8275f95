/*
 * Turns a string into textured quads in the object's local plane. Layout decodes the text, splits
 * it into lines, measures them in pixels, places the block by anchor and alignment, and scales the
 * result to world units. The geometry is cached against the fields and the font atlas generation,
 * because its uvs go stale once the atlas changes. Enabled components are also kept in a shared
 * list of raw pointers, which OnDisable and the destructor both clear.
 */
#include "engine/render/TextMesh.h"

#include <algorithm>

#include "engine/assets/AssetStore.h"
#include "engine/ui/FontAtlas.h"
#include "engine/ui/FontFace.h"

namespace Engine {

namespace {
std::vector<TextMesh*>& Registry() {
  // Never freed: components deleted during static destruction still find it.
  static auto* all = new std::vector<TextMesh*>();
  return *all;
}

// Decodes UTF-8; a broken sequence gives U+FFFD and moves on by one byte.
std::vector<uint32_t> Codepoints(const std::string& s) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the length: 0xC3 >> 5 is 6, so two bytes. A stray
    // continuation byte matches nothing and gives 0.
    int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    // The length check keeps the loop below from reading past the end when the text stops
    // mid-sequence.
    if (n == 0 || i + static_cast<size_t>(n) > s.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    uint32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
    bool ok = true;
    for (int k = 1; k < n; ++k) {
      const auto cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      if ((cc >> 6) != 2) ok = false;
      // Each continuation byte adds six bits: 0xC3 0xA9 gives (0x03 << 6) | 0x29 = 0xE9.
      cp = (cp << 6) | (cc & 0x3F);
    }
    out.push_back(ok ? cp : 0xFFFD);
    i += ok ? static_cast<size_t>(n) : 1;
  }
  return out;
}
}  // namespace

const std::vector<TextMesh*>& TextMesh::All() {
  return Registry();
}

TextMesh::~TextMesh() {
  // Never left behind in the list, whatever path the object took out of the scene.
  auto& v = Registry();
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

void TextMesh::OnEnable() {
  Registry().push_back(this);
}

void TextMesh::OnDisable() {
  auto& v = Registry();
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

const TextMesh::Geometry& TextMesh::Layout() {
  const uint64_t atlasGen = FontAtlas::Get().Generation();
  // Colour is left out of the key, being patched in below. A result without vertices is never
  // reused, so empty text runs through the full path on each call.
  const bool same = laidText_ == text && laidFont_ == font && laidSize_ == fontSize &&
                    laidChar_ == characterSize && laidSpacing_ == lineSpacing &&
                    laidAnchor_ == anchor && laidAlign_ == alignment &&
                    laidAtlasVersion_ == atlasGen && !geometry_.vertices.empty();
  if (same) {
    // Colour changes need no new layout.
    for (UiVertex& v : geometry_.vertices) v.color = color;
    geometry_.texture = FontAtlas::Get().Texture();
    return geometry_;
  }
  laidText_ = text;
  laidFont_ = font;
  laidSize_ = fontSize;
  laidChar_ = characterSize;
  laidSpacing_ = lineSpacing;
  laidAnchor_ = anchor;
  laidAlign_ = alignment;
  geometry_ = Geometry{};

  std::shared_ptr<FontFace> face;
  if (!font.empty()) face = FontFace::ForFont(AssetStore::Load<Font>(font));
  // A named font that yields no face falls back to the default one.
  if (!face) face = FontFace::Default();
  if (!face || text.empty() || fontSize <= 0) {
    laidAtlasVersion_ = atlasGen;
    return geometry_;
  }
  const FontFace::LineMetrics m = face->Metrics(fontSize);
  // The step between baselines in pixels; a face without a line height uses the font size.
  const float lineH =
      (m.lineHeight > 0 ? m.lineHeight : static_cast<float>(fontSize)) * lineSpacing;
  // Pixels to world units. lineSpacing is left out, so it spreads lines without resizing glyphs:
  // with characterSize 1 and a line height of 60, a 30 pixel glyph is 0.5 high.
  const float scale =
      characterSize / (m.lineHeight > 0 ? m.lineHeight : static_cast<float>(fontSize));

  // Lines, and their widths in pixels.
  std::vector<std::vector<uint32_t>> lines(1);
  for (uint32_t cp : Codepoints(text)) {
    // Dropping '\r' makes "\r\n" a single break. A trailing newline still adds an empty line,
    // which counts towards the block's height.
    if (cp == '\n')
      lines.emplace_back();
    else if (cp != '\r')
      lines.back().push_back(cp);
  }
  std::vector<float> widths;
  float maxW = 0;
  for (auto& line : lines) {
    float w = 0;
    for (uint32_t cp : line) w += face->Advance(cp, fontSize);
    widths.push_back(w);
    maxW = std::max(maxW, w);
  }
  // Baseline steps between the lines plus one ascender-to-descender span: three lines at step 60
  // with ascender 45 and descender -15 give 120 + 60 = 180.
  const float blockH = lineH * static_cast<float>(lines.size() - 1) + (m.ascender - m.descender);
  // The block's top-left corner relative to the object's origin, by anchor.
  const int ax = static_cast<int>(anchor) % 3, ay = static_cast<int>(anchor) / 3;
  // The enum runs row by row, three to a row, so its order matters here. MiddleCenter is 4: column
  // 1, row 1, giving -maxW / 2 and blockH / 2. y points up, so lower anchors raise the top.
  const float left = ax == 0 ? 0 : ax == 1 ? -maxW / 2 : -maxW;
  const float top = ay == 0 ? 0 : ay == 1 ? blockH / 2 : blockH;

  // Glyphs first (rasterising may restart the atlas), then the quads.
  for (auto& line : lines)
    for (uint32_t cp : line) face->GetGlyph(cp, fontSize);
  float baseline = top - m.ascender;
  for (size_t li = 0; li < lines.size(); ++li) {
    // Alignment shifts a line within the widest one, apart from the anchor: at maxW 200, a line of
    // 120 moves 40 when centred and 80 when right-aligned.
    float x = left;
    if (alignment == Alignment::Center)
      x += (maxW - widths[li]) / 2;
    else if (alignment == Alignment::Right)
      x += maxW - widths[li];
    for (uint32_t cp : lines[li]) {
      const FontFace::Glyph& g = face->GetGlyph(cp, fontSize);
      // A glyph that is not valid gets no quad, but its advance below still moves the pen.
      if (g.valid) {
        const float x0 = x + g.bearing.x, y0 = baseline + g.bearing.y;
        const float x1 = x0 + g.size.x, y1 = y0 - g.size.y;
        const auto base = static_cast<uint32_t>(geometry_.vertices.size());
        // Corners run lower left, upper left, upper right, lower right. uv0.y belongs to the top
        // edge, since y0 is the upper one.
        geometry_.vertices.push_back({glm::vec2(x0, y1) * scale, {g.uv0.x, g.uv1.y}, color});
        geometry_.vertices.push_back({glm::vec2(x0, y0) * scale, {g.uv0.x, g.uv0.y}, color});
        geometry_.vertices.push_back({glm::vec2(x1, y0) * scale, {g.uv1.x, g.uv0.y}, color});
        geometry_.vertices.push_back({glm::vec2(x1, y1) * scale, {g.uv1.x, g.uv1.y}, color});
        geometry_.indices.insert(geometry_.indices.end(),
                                 {base, base + 1, base + 2, base, base + 2, base + 3});
      }
      x += face->Advance(cp, fontSize);
    }
    baseline -= lineH;
  }
  geometry_.size = glm::vec2(maxW, blockH) * scale;
  geometry_.texture = FontAtlas::Get().Texture();
  // Read again rather than taken from atlasGen: rasterising above may have moved the generation
  // on, and the old value would force a new layout next call.
  laidAtlasVersion_ = FontAtlas::Get().Generation();
  return geometry_;
}

}  // namespace Engine
