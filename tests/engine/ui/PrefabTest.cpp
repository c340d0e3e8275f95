#include <gtest/gtest.h>

#include "engine/assets/Prefab.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"
#include "tests/engine/ui/UiTestScene.h"

using namespace Engine;
using Engine::UiTest::RectBounds;
using Engine::UiTest::Scene;

namespace {

const char* kPanel = R"({
  "name": "Panel",
  "components": [
    {"type": "RectTransform", "fields": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                                         "sizeDelta": [-100, 300], "anchoredPosition": [0, -50]}},
    {"type": "CanvasGroup", "fields": {"alpha": 0.5, "blocksRaycasts": false}},
    {"type": "Image", "fields": {"color": [1, 0, 0, 1], "type": 3, "fillMethod": 0, "fillAmount": 0.25}}
  ],
  "children": [{
    "name": "Label",
    "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-20, -20]}},
      {"type": "Text", "fields": {"text": "Hi", "fontSize": 30, "alignment": 4}},
      {"type": "Outline", "fields": {"effectDistance": [2, 2]}}
    ]
  }]
})";

}  // namespace

TEST(UiPrefabs, FieldListsLoadAndClonesKeepTheLayout) {
  Scene s;
  std::string error;
  auto prefab = Prefab::FromJson(nlohmann::json::parse(kPanel), error);
  ASSERT_TRUE(prefab) << error;
  SceneObject* panel = prefab->Instantiate(s.root);
  ASSERT_TRUE(panel);
  RectTransform* rt = panel->GetComponent<RectTransform>();
  ASSERT_TRUE(rt);
  auto [lo, hi] = RectBounds(rt);
  EXPECT_EQ(lo, glm::vec2(50, 1920 - 350));
  EXPECT_EQ(hi, glm::vec2(1030, 1870));
  auto* image = panel->GetComponent<UI::Image>();
  ASSERT_TRUE(image);
  EXPECT_EQ(image->type, UI::Image::Type::Filled);
  EXPECT_EQ(image->fillAmount, 0.25f);
  auto* label = panel->GetComponentInChildren<UI::Text>();
  ASSERT_TRUE(label);
  EXPECT_EQ(label->alignment, UI::TextAnchor::MiddleCenter);
  EXPECT_EQ(label->GetComponent<RectTransform>()->Rect().size, glm::vec2(960, 280));

  // Move the original from outside, then clone it: the copy has the same layout values.
  rt->GetTransform().SetLocalPosition(rt->GetTransform().LocalPosition() + glm::vec3(0, -100, 0));
  SceneObject* copy = Instantiate(panel, s.root, false);
  RectTransform* crt = copy->GetComponent<RectTransform>();
  EXPECT_EQ(crt->AnchoredPosition(), glm::vec2(0, -150));
  EXPECT_EQ(RectBounds(crt).first, RectBounds(rt).first);
  EXPECT_EQ(copy->GetComponentInChildren<UI::Text>()->text, "Hi");

  // Both draw: the fill, the label's four outline copies and the label itself.
  const auto& lists = CollectUiDrawLists();
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_EQ(lists[0].commands.size(), 4u);  // fill, text, fill, text
  size_t glyphQuads = lists[0].commands[1].indexCount / 6;
  EXPECT_EQ(glyphQuads, 2u * 5u);
}

TEST(UiPrefabs, WorldSpaceCanvasTakesRaysThroughTheMainCamera) {
  Scene s;
  // A world canvas 10 units in front of a camera at the origin looking along +z; the canvas is
  // 200x100 units scaled down to 2x1 metres.
  SceneObject* world = SceneObject::Create("World");
  auto* canvas = world->AddComponent<Canvas>();
  canvas->renderMode = Canvas::RenderMode::WorldSpace;
  RectTransform* crt = world->GetComponent<RectTransform>();
  crt->SetSizeDelta({200, 100});
  crt->SetAnchoredPosition3D({0, 0, 10});
  world->GetTransform().SetLocalScale(glm::vec3(0.01f));
  RectTransform* right =
      Scene::Rect(world, "Right", {0.5f, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  right->GetSceneObject()->AddComponent<UI::Image>();
  // Rays: a pinhole camera with a 1-metre-wide view at distance 1 over a 1080-pixel screen.
  Screen::SetRayProvider([](const glm::vec2& p) {
    glm::vec3 dir(p.x / 1080.0f - 0.5f, (p.y / 1920.0f - 0.5f) * 1920.0f / 1080.0f, 1.0f);
    return Ray{glm::vec3(0), glm::normalize(dir)};
  });
  auto hitAt = [](glm::vec2 p) { return UiTree::RaycastAll(p); };
  // Screen x 0.55 of the width -> 0.5 m right at 10 m: on the right half.
  auto hits = hitAt({1080 * 0.55f, 960});
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].sceneObject.Get(), right->GetSceneObject());
  EXPECT_NEAR(hits[0].worldPosition.z, 10, 1e-3);
  EXPECT_NEAR(hits[0].distance, glm::length(hits[0].worldPosition), 1e-3);
  EXPECT_TRUE(hitAt({1080 * 0.45f, 960}).empty());  // the left half has no graphic
  EXPECT_TRUE(hitAt({1080 * 0.75f, 960}).empty());  // past the canvas's right edge (1 m)
  const auto& lists = CollectUiDrawLists();
  ASSERT_EQ(lists.size(), 2u);
  EXPECT_EQ(lists[0].renderMode, UiRenderMode::WorldSpace);
  // World lists are in canvas units; the matrix places them.
  EXPECT_EQ(lists[0].vertices[0].position, glm::vec2(0, -50));
  glm::vec4 w = lists[0].worldMatrix * glm::vec4(lists[0].vertices[0].position, 0, 1);
  EXPECT_NEAR(w.x, 0, 1e-5);
  EXPECT_NEAR(w.y, -0.5f, 1e-5);
  EXPECT_NEAR(w.z, 10, 1e-5);
  Screen::SetRayProvider(nullptr);
}
