#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetField.h"
#include "engine/ui/Graphic.h"

namespace Engine {
class FontFace;
}

namespace Engine::UI {

enum class TextAnchor {
  UpperLeft = 0,
  UpperCenter = 1,
  UpperRight = 2,
  MiddleLeft = 3,
  MiddleCenter = 4,
  MiddleRight = 5,
  LowerLeft = 6,
  LowerCenter = 7,
  LowerRight = 8,
};

// A text label: UTF-8 text in a font at a size, aligned in its rectangle, wrapped at word
// boundaries (or left to run over), lines past the bottom dropped (or left to run over).
// Measuring needs no GL context; glyphs are rasterised with FreeType into the shared atlas.
class Text : public Graphic {
 public:
  enum class HorizontalWrap { Wrap = 0, Overflow = 1 };
  enum class VerticalWrap { Truncate = 0, Overflow = 1 };

  std::string text;
  std::shared_ptr<Font> font;  // none: DejaVu Sans
  int fontSize = 14;
  float lineSpacing = 1.0f;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrap horizontalOverflow = HorizontalWrap::Wrap;
  VerticalWrap verticalOverflow = VerticalWrap::Truncate;
  ZEL_FIELDS(Graphic, text, font, fontSize, lineSpacing, alignment, horizontalOverflow,
             verticalOverflow)

  // Width of the longest line without wrapping.
  float PreferredWidth();
  // Height of all lines when wrapped at the rectangle's current width.
  float PreferredHeight();
  // Height of all lines when wrapped at `width` (no wrapping when the label overflows).
  float PreferredHeightFor(float width);
  // Lines the text takes at `width` (wrapping as the label's settings say).
  int LineCount(float width);
  float LineHeight();

  std::shared_ptr<const UiTexture> MainTexture() const override;
  void OnPopulateMesh(UiMesh& mesh, const UiRect& rect) override;

 private:
  struct Line {
    size_t begin = 0, end = 0;  // code point range
    float width = 0;
  };
  std::shared_ptr<FontFace> Face();
  std::vector<Line> BreakLines(float width, bool wrap);

  std::shared_ptr<FontFace> face_;
  std::shared_ptr<Font> faceFor_;
  bool faceResolved_ = false;
  // Decoded text and its advances at the current size, kept while text and size stay.
  std::string decodedFrom_;
  int decodedSize_ = -1;
  std::shared_ptr<FontFace> decodedFace_;
  std::vector<uint32_t> codepoints_;
  std::vector<float> advances_;
  void Decode();
};

}  // namespace Engine::UI
