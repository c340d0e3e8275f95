/*
 * Builds small UI trees in a test scene and checks the draw lists and text measurements they
 * produce. A test sets component fields, calls CollectUiDrawLists and reads vertices, commands and
 * clip rectangles from the result, then collects again after a change to see its effect. A plain
 * image gives one quad of four vertices, so a vertex index tells which element is being checked.
 */
#include <gtest/gtest.h>

#include "engine/assets/Image.h"
#include "engine/assets/Sprite.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/QuadMesh.h"
#include "engine/ui/UiTree.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"
#include "tests/engine/ui/UiTestScene.h"

using namespace Engine;
using Engine::UiTest::Scene;

namespace {

// Area covered by a list's triangles (absolute, so winding does not matter).
float Area(const UiDrawList& list) {
  float area = 0;
  // Comparing i + 2 with the size, not i with size - 2, keeps the unsigned arithmetic from
  // wrapping on an empty list, whose area is then 0.
  for (size_t i = 0; i + 2 < list.indices.size(); i += 3) {
    glm::vec2 a = list.vertices[list.indices[i]].position;
    glm::vec2 b = list.vertices[list.indices[i + 1]].position;
    glm::vec2 c = list.vertices[list.indices[i + 2]].position;
    area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
  }
  return area;
}

// Anchors and pivot are all zero, so pos is the image's bottom-left corner measured from the
// parent's bottom-left, and size is its full extent.
UI::Image* AddImage(SceneObject* parent, const char* name, glm::vec2 pos, glm::vec2 size) {
  RectTransform* rt = Scene::Rect(parent, name, {0, 0}, {0, 0}, {0, 0}, pos, size);
  return rt->GetSceneObject()->AddComponent<UI::Image>();
}

std::shared_ptr<Sprite> TestSprite(int w, int h, glm::vec4 border) {
  auto img = std::make_shared<Image>();
  img->name = "Test/Sprite";
  img->width = w;
  img->height = h;
  img->pixels.assign(size_t(w) * h * 4, 255);
  auto sprite = Sprite::FromImage(img);
  sprite->border = border;
  return sprite;
}

}  // namespace

TEST(UiDrawing, ListsFollowSiblingOrderAndCanvasSorting) {
  Scene s;
  UI::Image* back = AddImage(s.root, "Back", {0, 0}, {100, 100});
  UI::Image* front = AddImage(s.root, "Front", {50, 50}, {100, 100});
  back->color = {1, 0, 0, 1};
  front->color = {0, 1, 0, 1};
  // A second overlay canvas with a lower sorting order draws first.
  SceneObject* under = SceneObject::Create("Under");
  under->AddComponent<Canvas>()->sortingOrder = -1;
  AddImage(under, "UnderImage", {0, 0}, {10, 10})->color = {0, 0, 1, 1};

  const auto& lists = CollectUiDrawLists();
  ASSERT_EQ(lists.size(), 2u);
  EXPECT_EQ(lists[0].sortingOrder, -1);
  // Two images at four vertices each: 0 to 3 belong to the first sibling and 4 to 7 to the second,
  // so index 4 is Front's first corner.
  ASSERT_EQ(lists[1].vertices.size(), 8u);
  EXPECT_EQ(lists[1].vertices[0].color, glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(lists[1].vertices[4].color, glm::vec4(0, 1, 0, 1));
  EXPECT_EQ(lists[1].vertices[4].position, glm::vec2(50, 50));
  // Same texture (none) and no clip: one batch.
  EXPECT_EQ(lists[1].commands.size(), 1u);

  front->GetTransform().SetAsFirstSibling();
  const auto& again = CollectUiDrawLists();
  EXPECT_EQ(again[1].vertices[0].color, glm::vec4(0, 1, 0, 1));
}

TEST(UiDrawing, CanvasGroupsFadeAndInactiveObjectsVanish) {
  Scene s;
  SceneObject* panel =
      Scene::Rect(s.root, "Panel", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})->GetSceneObject();
  panel->AddComponent<CanvasGroup>()->alpha = 0.5f;
  SceneObject* inner =
      Scene::Rect(panel, "Inner", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})->GetSceneObject();
  inner->AddComponent<CanvasGroup>()->alpha = 0.5f;
  UI::Image* img = AddImage(inner, "Img", {0, 0}, {10, 10});
  img->color = {1, 1, 1, 0.8f};
  const auto& lists = CollectUiDrawLists();
  ASSERT_EQ(lists[0].vertices.size(), 4u);
  // Both groups multiply into the image's own alpha: 0.8 * 0.5 * 0.5 = 0.2.
  EXPECT_NEAR(lists[0].vertices[0].color.a, 0.8f * 0.25f, 1e-6);

  // The inner group's own alpha still counts but the panel's no longer does, leaving 0.8 * 0.5 =
  // 0.4.
  inner->GetComponent<CanvasGroup>()->ignoreParentGroups = true;
  EXPECT_NEAR(CollectUiDrawLists()[0].vertices[0].color.a, 0.8f * 0.5f, 1e-6);

  inner->SetActive(false);
  EXPECT_TRUE(CollectUiDrawLists()[0].vertices.empty());
}

TEST(UiDrawing, MasksClipTheirSubtree) {
  Scene s;
  RectTransform* view = Scene::Rect(s.root, "View", {0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 100});
  view->GetSceneObject()->AddComponent<UI::RectMask2D>();
  AddImage(view->GetSceneObject(), "Inside", {0, 0}, {50, 50});
  const auto& lists = CollectUiDrawLists();
  ASSERT_EQ(lists[0].commands.size(), 1u);
  EXPECT_TRUE(lists[0].commands[0].clipped);
  // The clip is the mask's rectangle, (100, 100) plus its size of 200x100, and not that of the
  // 50x50 image inside it.
  EXPECT_EQ(lists[0].commands[0].clip.min, glm::vec2(100, 100));
  EXPECT_EQ(lists[0].commands[0].clip.max, glm::vec2(300, 200));
}

TEST(UiDrawing, ImageFillsAndSlices) {
  struct Case {
    const char* name;
    UI::Image::FillMethod method;
    int origin;
    float amount;
    float expectedArea;  // of a 200x100 rectangle
  } cases[] = {
      {"horizontal half", UI::Image::FillMethod::Horizontal, 0, 0.5f, 10000},
      {"vertical quarter from the top", UI::Image::FillMethod::Vertical, 1, 0.25f, 5000},
      {"radial 360 half", UI::Image::FillMethod::Radial360, 0, 0.5f, 10000},
      {"radial 360 quarter", UI::Image::FillMethod::Radial360, 2, 0.25f, 5000},
      {"radial 360 full", UI::Image::FillMethod::Radial360, 1, 1.0f, 20000},
      {"radial 180 half", UI::Image::FillMethod::Radial180, 0, 0.5f, 10000},
      {"radial 90 full", UI::Image::FillMethod::Radial90, 3, 1.0f, 20000},
      {"empty", UI::Image::FillMethod::Radial360, 0, 0.0f, 0},
  };
  // The expected area is amount * 200 * 100, for example 0.25 * 20000 = 5000. Running each case in
  // both directions checks that the direction does not change the area.
  for (const auto& c : cases) {
    for (bool clockwise : {true, false}) {
      Scene s;
      UI::Image* img = AddImage(s.root, "Fill", {0, 0}, {200, 100});
      img->type = UI::Image::Type::Filled;
      img->fillMethod = c.method;
      img->fillOrigin = c.origin;
      img->fillClockwise = clockwise;
      img->SetFillAmount(c.amount);
      EXPECT_NEAR(Area(CollectUiDrawLists()[0]), c.expectedArea, 1.0f)
          << c.name << " cw " << clockwise;
    }
  }

  // The left half of a horizontal fill samples the left half of the sprite.
  Scene s;
  UI::Image* img = AddImage(s.root, "Bar", {0, 0}, {200, 100});
  img->sprite = TestSprite(64, 32, glm::vec4(0));
  img->type = UI::Image::Type::Filled;
  img->fillMethod = UI::Image::FillMethod::Horizontal;
  img->fillAmount = 0.5f;
  const auto& list = CollectUiDrawLists()[0];
  ASSERT_EQ(list.commands.size(), 1u);
  ASSERT_TRUE(list.commands[0].texture);
  EXPECT_EQ(list.commands[0].texture->width, 64);
  // The bar is cut at 100 of its 200 units, so the rightmost vertices sample u = 0.5. Squeezing
  // the whole sprite into the shorter bar would reach u = 1.
  float maxU = 0;
  for (auto& v : list.vertices) maxU = std::max(maxU, v.uv.x);
  EXPECT_NEAR(maxU, 0.5f, 1e-6);
}

TEST(UiDrawing, SlicedImageKeepsItsBorders) {
  Scene s;
  UI::Image* img = AddImage(s.root, "Panel", {0, 0}, {300, 200});
  img->sprite = TestSprite(30, 30, glm::vec4(10, 10, 10, 10));  // left, top, right, bottom
  img->type = UI::Image::Type::Sliced;
  const auto& list = CollectUiDrawLists()[0];
  // Three columns by three rows, and the cells do not share vertices: nine quads of four.
  ASSERT_EQ(list.vertices.size(), 9u * 4u);
  // The bottom-left cell is exactly the border's size.
  EXPECT_EQ(list.vertices[0].position, glm::vec2(0, 0));
  EXPECT_EQ(list.vertices[2].position, glm::vec2(10, 10));
  EXPECT_NEAR(Area(list), 300 * 200, 1e-2);
  img->fillCenter = false;
  // The centre is 300 - 2 * 10 = 280 wide and 200 - 2 * 10 = 180 high, so the frame left over
  // covers 60000 - 50400 = 9600.
  EXPECT_NEAR(Area(CollectUiDrawLists()[0]), 300 * 200 - 280 * 180, 1e-2);
}

TEST(UiText, MeasuresWrapsAndAligns) {
  Scene s;
  RectTransform* rt = Scene::Rect(s.root, "Label", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {1000, 500});
  UI::Text* t = rt->GetSceneObject()->AddComponent<UI::Text>();
  t->fontSize = 40;
  t->text = "Hello";
  // Glyph widths depend on the font, so this width and lh below serve as units for the later
  // checks, which use multiples of them.
  float hello = t->PreferredWidth();
  EXPECT_GT(hello, 60);
  EXPECT_LT(hello, 160);
  float lh = t->LineHeight();
  EXPECT_GT(lh, 40);
  EXPECT_LT(lh, 60);
  EXPECT_NEAR(t->PreferredHeight(), lh, 1e-4);

  // Doubling the size doubles the width (give or take hinting).
  t->fontSize = 80;
  EXPECT_NEAR(t->PreferredWidth(), 2 * hello, hello * 0.08f);
  t->fontSize = 40;

  // Words wrap whole at the width; explicit line breaks count; overflow never wraps.
  t->text = "Hello Hello Hello";
  // 2.5 widths hold two words and the space between them but not a third, giving 2 lines; 1.2
  // widths hold a single word, giving 3.
  EXPECT_EQ(t->LineCount(hello * 2.5f), 2);
  EXPECT_EQ(t->LineCount(hello * 1.2f), 3);
  EXPECT_NEAR(t->PreferredHeightFor(hello * 1.2f), 3 * lh, 1e-3);
  t->text = "one\ntwo\n\nfour";
  // The empty line between the two consecutive breaks counts as well: one, two, blank, four.
  EXPECT_EQ(t->LineCount(1000), 4);
  t->text = "Hello Hello Hello";
  t->horizontalOverflow = UI::Text::HorizontalWrap::Overflow;
  EXPECT_EQ(t->LineCount(hello), 1);
  t->horizontalOverflow = UI::Text::HorizontalWrap::Wrap;
  // A word wider than the line breaks between characters instead of running out.
  t->text = "Supercalifragilistic";
  EXPECT_GT(t->LineCount(hello), 1);
  // Kerning pulls pairs like "AV" together, never apart.
  t->text = "A";
  float a = t->PreferredWidth();
  t->text = "V";
  float v = t->PreferredWidth();
  t->text = "AV";
  EXPECT_LE(t->PreferredWidth(), a + v);
  t->lineSpacing = 2;
  EXPECT_NEAR(t->LineHeight(), 2 * lh, 1e-3);
  // A width of 0 fits no character, yet measuring must still return and give a positive height.
  EXPECT_EQ(t->PreferredHeightFor(0) > 0, true);
  t->text.clear();
  EXPECT_EQ(t->PreferredHeight(), 0);
}

TEST(UiText, DrawsGlyphQuadsInsideTheAlignedBox) {
  Scene s;
  RectTransform* rt = Scene::Rect(s.root, "Label", {0, 0}, {0, 0}, {0, 0}, {100, 100}, {400, 300});
  UI::Text* t = rt->GetSceneObject()->AddComponent<UI::Text>();
  t->fontSize = 30;
  t->text = "Ab c";
  t->color = {1, 1, 0, 1};
  struct Case {
    UI::TextAnchor anchor;
    bool nearLeft, nearTop;
  } cases[] = {{UI::TextAnchor::UpperLeft, true, true},
               {UI::TextAnchor::LowerRight, false, false},
               {UI::TextAnchor::MiddleCenter, false, false}};
  for (const auto& c : cases) {
    t->alignment = c.anchor;
    const auto& list = CollectUiDrawLists()[0];
    ASSERT_EQ(list.vertices.size(), 3u * 4u);  // the space draws nothing
    glm::vec2 lo(1e9), hi(-1e9);
    for (auto& v : list.vertices) {
      lo = glm::min(lo, v.position);
      hi = glm::max(hi, v.position);
      EXPECT_EQ(v.color, glm::vec4(1, 1, 0, 1));
    }
    // The box spans 100..500 by 100..400. Quads may stick out a little: 12 units are allowed below
    // and 2 on the other sides.
    EXPECT_GE(lo.x, 100 - 2);
    EXPECT_LE(hi.x, 500 + 2);
    EXPECT_GE(lo.y, 100 - 12);
    EXPECT_LE(hi.y, 400 + 2);
    if (c.nearLeft)
      EXPECT_LT(lo.x, 110);
    else
      EXPECT_GT(lo.x, 150);
    if (c.nearTop)
      EXPECT_GT(hi.y, 370);
    else
      EXPECT_LT(hi.y, 370);
    ASSERT_TRUE(list.commands[0].texture);
    EXPECT_EQ(list.commands[0].texture->width, 1024);
  }
  // Lines that do not fit the height are dropped when truncating.
  t->text = "a\nb\nc\nd\ne\nf\ng\nh\ni\nj";
  t->alignment = UI::TextAnchor::UpperLeft;
  // Ten lines at font size 30 need more than the box's 300 units, so some are dropped. The count
  // is copied out before the next collection.
  size_t truncated = CollectUiDrawLists()[0].vertices.size();
  t->verticalOverflow = UI::Text::VerticalWrap::Overflow;
  size_t all = CollectUiDrawLists()[0].vertices.size();
  EXPECT_EQ(all, 10u * 4u);
  EXPECT_LT(truncated, all);
  EXPECT_GT(truncated, 0u);
}

TEST(UiDrawing, QuadMeshDrawsTurnedQuadsWithTheSpriteCorners) {
  Scene s;
  RectTransform* rt =
      Scene::Rect(s.root, "Layer", {0, 0}, {0, 0}, {0.5f, 0.5f}, {500, 500}, {100, 100});
  auto* layer = rt->GetSceneObject()->AddComponent<UI::QuadMesh>();
  layer->sprite = TestSprite(16, 16, glm::vec4(0));
  layer->color = {1, 1, 1, 0.5f};
  // The second argument is a half extent: a centre at (510, 500) on the canvas and a half size of
  // 5 put the first corner at (505, 495).
  layer->quads.push_back(UI::QuadMesh::Make({10, 0}, {5, 5}, 0, {1, 0, 0, 1}));
  layer->quads.push_back(UI::QuadMesh::Make({0, 0}, {10, 0}, float(M_PI / 2), {0, 1, 0, 1}));
  const auto& list = CollectUiDrawLists()[0];
  ASSERT_EQ(list.vertices.size(), 8u);
  EXPECT_EQ(list.vertices[0].position, glm::vec2(505, 495));  // bottom-left of the first quad
  // v runs downwards in the sprite while y runs upwards, so the bottom corners get v = 1.
  EXPECT_EQ(list.vertices[0].uv, glm::vec2(0, 1));            // the sprite's bottom-left
  EXPECT_EQ(list.vertices[2].uv, glm::vec2(1, 0));
  EXPECT_EQ(list.vertices[0].color, glm::vec4(1, 0, 0, 0.5f));
  // Turned a quarter: the half width now runs along y.
  EXPECT_NEAR(list.vertices[4].position.x, 500, 1e-4);
  // Unturned, this corner lies at (-10, 0) from the centre; a counter-clockwise quarter turn takes
  // it to (0, -10), so y is 500 - 10 = 490.
  EXPECT_NEAR(list.vertices[4].position.y, 490, 1e-4);
  // The point is inside the layer's rectangle, 450 to 550 on both axes, so the empty result is not
  // a plain miss.
  EXPECT_TRUE(UiTree::RaycastAll({505, 500}).empty());  // decoration takes no rays
}

TEST(UiDrawing, DisabledCanvasHidesItsTree) {
  Scene s;
  SceneObject* nested =
      Scene::Rect(s.root, "Nested", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})->GetSceneObject();
  auto* inner = nested->AddComponent<Canvas>();
  AddImage(nested, "Img", {0, 0}, {10, 10});
  EXPECT_EQ(CollectUiDrawLists()[0].vertices.size(), 4u);  // drawn in the parent's list
  inner->SetEnabled(false);
  // Disabling the nested canvas empties the parent's list but leaves the list in place. Disabling
  // the root canvas below removes the list itself, so there the whole collection is checked.
  EXPECT_TRUE(CollectUiDrawLists()[0].vertices.empty());
  s.canvas->SetEnabled(false);
  EXPECT_TRUE(CollectUiDrawLists().empty());
}
