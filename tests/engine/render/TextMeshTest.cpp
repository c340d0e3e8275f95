#include <gtest/gtest.h>

#include "engine/core/EngineLoop.h"
#include "engine/core/SceneObject.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/FontFace.h"

using namespace Engine;

namespace {
glm::vec4 Extent(const TextMesh::Geometry& g) {
  glm::vec2 lo(1e9f), hi(-1e9f);
  for (const UiVertex& v : g.vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  return {lo, hi};
}
}  // namespace

TEST(TextMesh, LinesAreCharacterSizeTallAndAnchorsPlaceTheBlock) {
  if (!FontFace::Default()) GTEST_SKIP() << "no default font";
  EngineLoop::Get().Reset();
  auto* t = SceneObject::Create("Title")->AddComponent<TextMesh>();
  t->text = "Zel";
  t->characterSize = 2.0f;
  t->anchor = TextMesh::Anchor::MiddleCenter;
  const glm::vec4 centred = Extent(t->Layout());
  ASSERT_EQ(t->Layout().indices.size(), 3u * 6u);  // two triangles per glyph
  EXPECT_NEAR(centred.x, -centred.z, 0.15f);       // centred horizontally
  EXPECT_GT(centred.w - centred.y, 0.8f);          // glyphs are most of a line tall
  EXPECT_LE(centred.w - centred.y, 2.0f);

  t->anchor = TextMesh::Anchor::UpperLeft;
  const glm::vec4 upperLeft = Extent(t->Layout());
  EXPECT_GE(upperLeft.x, -0.01f);
  EXPECT_LE(upperLeft.w, 0.01f);  // everything hangs below the origin

  // A second line adds one line height (characterSize) to the block.
  const float oneLine = t->Layout().size.y;
  t->text = "Zel\nZel";
  EXPECT_NEAR(t->Layout().size.y - oneLine, 2.0f, 1e-3f);

  // Colour changes recolour without a new layout; broken UTF-8 does not stop it.
  t->color = {1, 0, 0, 1};
  EXPECT_EQ(t->Layout().vertices.front().color, glm::vec4(1, 0, 0, 1));
  t->text = std::string(
      "a\xff"
      "b");
  EXPECT_FALSE(t->Layout().vertices.empty());
  EngineLoop::Get().Reset();
}
