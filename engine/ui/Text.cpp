/*
 * Turns UTF-8 text into lines of measured code points and then into textured quads. Decode caches
 * code points and advances, BreakLines cuts them into ranges, and both the measuring calls and
 * OnPopulateMesh use those ranges, so measured and drawn line breaks agree for the same width.
 * Layout stays in UI units, while glyphs are fetched at the screen's pixel size and scaled back.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Canvas.h"
#include "engine/ui/FontAtlas.h"
#include "engine/ui/FontFace.h"

namespace Engine::UI {

namespace {

// UTF-8 to code points; malformed bytes become U+FFFD so nothing is silently dropped.
std::vector<uint32_t> DecodeUtf8(const std::string& s) {
  std::vector<uint32_t> out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the sequence length; 0 marks a stray continuation byte or an
    // invalid lead.
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    // The length check also keeps the loop below from reading past the end of a cut-off sequence.
    if (len == 0 || i + len > s.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc >> 6) != 2) ok = false;
      // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes 3 * 64 + 0x29 = 0xE9.
      cp = (cp << 6) | (cc & 0x3F);
    }
    out.push_back(ok ? cp : 0xFFFD);
    // A broken sequence skips only its first byte, so valid characters after it survive: E2 41 42
    // gives U+FFFD, A, B.
    i += ok ? len : 1;
  }
  return out;
}

bool IsSpace(uint32_t c) {
  return c == ' ' || c == '\t';
}

}  // namespace

std::shared_ptr<FontFace> Text::Face() {
  // The flag is needed because a null font equals the initial faceFor_; without it the default
  // face would never be looked up.
  if (!faceResolved_ || faceFor_ != font) {
    face_ = font ? FontFace::ForFont(font) : FontFace::Default();
    faceFor_ = font;
    faceResolved_ = true;
  }
  return face_;
}

void Text::Decode() {
  auto face = Face();
  if (decodedFrom_ == text && decodedSize_ == fontSize && decodedFace_ == face) return;
  decodedFrom_ = text;
  decodedSize_ = fontSize;
  decodedFace_ = face;
  codepoints_ = DecodeUtf8(text);
  advances_.assign(codepoints_.size(), 0.0f);
  // Without a face the advances stay zero but still match codepoints_ in length, which BreakLines
  // relies on.
  if (!face) return;
  for (size_t i = 0; i < codepoints_.size(); ++i) {
    uint32_t c = codepoints_[i];
    advances_[i] = (c == '\n' || c == '\r') ? 0.0f : face->Advance(c == '\t' ? ' ' : c, fontSize);
    // Kerning belongs to the left glyph's advance, so a line break drops it with the line.
    if (i > 0 && c != '\n' && codepoints_[i - 1] != '\n')
      advances_[i - 1] += face->Kerning(codepoints_[i - 1], c, fontSize);
  }
}

float Text::LineHeight() {
  auto face = Face();
  if (!face) return 0;
  return face->Metrics(fontSize).lineHeight * lineSpacing;
}

// Ranges leave out the newline itself. Empty text still yields one empty line, and text ending in
// a newline yields an empty last one.
std::vector<Text::Line> Text::BreakLines(float width, bool wrap) {
  Decode();
  std::vector<Line> lines;
  const size_t n = codepoints_.size();
  size_t lineStart = 0;
  auto widthOf = [&](size_t b, size_t e) {
    float w = 0;
    for (size_t i = b; i < e; ++i) w += advances_[i];
    return w;
  };
  auto push = [&](size_t b, size_t e) {
    // Trailing spaces of a wrapped line take no room.
    size_t end = e;
    while (end > b && IsSpace(codepoints_[end - 1])) --end;
    // The range keeps its trailing spaces and only the width leaves them out, so centred and
    // right-aligned lines sit by their visible text.
    lines.push_back({b, e, widthOf(b, end)});
  };
  size_t i = 0;
  float lineWidth = 0;
  size_t lastBreak = std::string::npos;  // index after the last space on this line
  while (i < n) {
    uint32_t c = codepoints_[i];
    if (c == '\n') {
      push(lineStart, i);
      lineStart = i + 1;
      i = lineStart;
      lineWidth = 0;
      lastBreak = std::string::npos;
      continue;
    }
    if (c == '\r') {
      ++i;
      continue;
    }
    float adv = advances_[i];
    // Requiring i > lineStart puts at least one character on every wrapped line, so the loop moves
    // on even at width 0. The small tolerance keeps rounding from wrapping text that fits exactly.
    if (wrap && !IsSpace(c) && lineWidth + adv > width + 1e-3f && i > lineStart) {
      if (lastBreak != std::string::npos && lastBreak > lineStart) {
        // Break after the last space; the word moves down whole.
        push(lineStart, lastBreak);
        lineStart = lastBreak;
      } else {
        // One word wider than the line: break it between characters.
        push(lineStart, i);
        lineStart = i;
      }
      lastBreak = std::string::npos;
      // i stays put and is tested again on the new line, which already holds the start of the
      // moved word. With "ab cd", advances of 10 and width 40, d overflows: the first line is "ab
      // " with width 20, and the next starts with c at width 10.
      lineWidth = widthOf(lineStart, i);
      continue;
    }
    lineWidth += adv;
    ++i;
    if (IsSpace(c)) lastBreak = i;
  }
  push(lineStart, n);
  return lines;
}

float Text::PreferredWidth() {
  float w = 0;
  for (const Line& l : BreakLines(0, false)) w = std::max(w, l.width);
  return w;
}

int Text::LineCount(float width) {
  return static_cast<int>(BreakLines(width, horizontalOverflow == HorizontalWrap::Wrap).size());
}

float Text::PreferredHeightFor(float width) {
  // Needed because LineCount gives 1 for empty text.
  if (text.empty()) return 0;
  return LineCount(width) * LineHeight();
}

float Text::PreferredHeight() {
  RectTransform* rt = GetRectTransform();
  return PreferredHeightFor(rt ? rt->Rect().size.x : 0);
}

std::shared_ptr<const UiTexture> Text::MainTexture() const {
  return FontAtlas::Get().Texture();
}

void Text::OnPopulateMesh(UiMesh& mesh, const UiRect& rect) {
  auto face = Face();
  if (!face || text.empty()) return;
  // Rasterise at the pixel size the screen shows, lay out in UI units.
  Canvas* canvas = GetCanvas();
  float scale = canvas && canvas->IsScreenSpace() ? canvas->ScaleFactor() : 1.0f;
  if (scale <= 0) scale = 1;
  int rasterSize = std::max(1, static_cast<int>(std::lround(fontSize * scale)));
  // Undoes the raster scale, rounding included: size 14 at scale 1.5 rasterises at 21, and metrics
  // shrink by 14/21.
  float rasterToUnits = float(fontSize) / float(rasterSize);

  bool wrap = horizontalOverflow == HorizontalWrap::Wrap;
  std::vector<Line> lines = BreakLines(rect.size.x, wrap);
  FontFace::LineMetrics m = face->Metrics(fontSize);
  float lh = m.lineHeight * lineSpacing;
  if (verticalOverflow == VerticalWrap::Truncate && lh > 0) {
    // Only whole lines count: a height of 50 with lines of 16 keeps three.
    size_t fit = static_cast<size_t>(std::floor((rect.size.y + 1e-3f) / lh));
    if (fit < lines.size()) lines.resize(fit);
  }
  if (lines.empty()) return;
  int a = static_cast<int>(alignment);
  // Relies on TextAnchor's numbering, three columns to a row: MiddleRight is 5, giving column 2
  // and row 1.
  int column = a % 3, row = a / 3;
  float block = lines.size() * lh;
  float top = row == 0   ? rect.Max().y
              : row == 1 ? rect.Center().y + block * 0.5f
                         : rect.Min().y + block;
  // Centre the font's ascent and descent inside each line's height.
  float pad = (lh - (m.ascender - m.descender)) * 0.5f;

  // A second pass is made only if the atlas restarted during the first, since quads added before
  // that hold outdated texture coordinates. The generation must be read before any glyph is
  // fetched.
  for (int attempt = 0; attempt < 2; ++attempt) {
    uint64_t generation = FontAtlas::Get().Generation();
    mesh.Clear();
    for (size_t li = 0; li < lines.size(); ++li) {
      const Line& line = lines[li];
      float x = column == 0   ? rect.Min().x
                : column == 1 ? rect.Center().x - line.width * 0.5f
                              : rect.Max().x - line.width;
      // y grows upwards, so lines step down from top. With a line height of 20, ascender 12 and
      // descender -4, pad is 2 and the first baseline lies 14 below top.
      float baseline = top - li * lh - pad - m.ascender;
      for (size_t i = line.begin; i < line.end; ++i) {
        uint32_t c = codepoints_[i];
        if (c == '\r' || c == '\n') continue;
        if (!IsSpace(c)) {
          const FontFace::Glyph& g = face->GetGlyph(c, rasterSize);
          // A glyph that is not valid draws nothing but still takes its advance below.
          if (g.valid) {
            glm::vec2 p0(x + g.bearing.x * rasterToUnits,
                         baseline + (g.bearing.y - g.size.y) * rasterToUnits);
            glm::vec2 p1 = p0 + g.size * rasterToUnits;
            // Bitmap rows run top first: the quad's bottom samples uv1.y.
            mesh.AddRect(p0, p1, {g.uv0.x, g.uv1.y}, {g.uv1.x, g.uv0.y}, color);
          }
        }
        x += advances_[i];
      }
    }
    // The atlas started over while this text was being laid out: lay it out again.
    if (FontAtlas::Get().Generation() == generation) break;
  }
}

}  // namespace Engine::UI
