// The UI's share of a frame: collecting the draw lists and casting the pointer's ray over a
// screen of 200 elements (panels, images, labels and buttons) at 540x960.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/EngineLoop.h"
#include "engine/core/EngineRegistration.h"
#include "engine/core/ProcessReset.h"
#include "engine/core/Screen.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiTree.h"

using namespace Engine;

namespace {

// Both anchors and the pivot sit at the parent's (0, 0) corner, so pos is the distance from that
// corner to the rectangle's own corner. As the two anchors coincide, the size delta is the full
// size and does not depend on the parent's.
RectTransform* Rect(SceneObject* parent, const std::string& name, glm::vec2 pos, glm::vec2 size) {
  SceneObject* o = SceneObject::Create(name, parent);
  auto* rt = o->AddComponent<RectTransform>();
  rt->SetAnchorMin({0, 0});
  rt->SetAnchorMax({0, 0});
  rt->SetPivot({0, 0});
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(pos);
  return rt;
}

// 20 panels, each with an image, 3 labels and a button with its own label and image: 200 UI
// objects, 140 of them graphics.
void BuildScreen() {
  // The library may call a benchmark function several times while it settles the iteration count,
  // so each build starts from an empty engine. Without the reset, canvases would pile up and the
  // load would grow.
  ProcessReset::Process();
  Screen::Set(540, 960);
  RegisterEngineLayer();
  SceneObject* root = SceneObject::Create("Canvas");
  root->AddComponent<Canvas>();
  root->AddComponent<CanvasScaler>();
  for (int p = 0; p < 20; ++p) {
    // Two columns of ten rows: p = 19 lands at (550, 1730), so the grid ends at 1050 by 1900
    // canvas units.
    RectTransform* panel =
        Rect(root, "Panel", {20 + (p % 2) * 530, 20 + (p / 2) * 190}, {500, 170});
    SceneObject* po = panel->GetSceneObject();
    po->AddComponent<UI::Image>()->color = {0.2f, 0.3f, 0.4f, 0.9f};
    for (int l = 0; l < 3; ++l) {
      auto* label = Rect(po, "Label", {10, 10 + l * 50.0f}, {300, 45})
                        ->GetSceneObject()
                        ->AddComponent<UI::Text>();
      label->fontSize = 32;
      // The numbers run from 0 to 59, so no two labels hold the same text.
      label->text = "Label " + std::to_string(p * 3 + l) + " with words";
    }
    SceneObject* icon = Rect(po, "Icon", {320, 10}, {60, 60})->GetSceneObject();
    auto* fill = icon->AddComponent<UI::Image>();
    fill->type = UI::Image::Type::Filled;
    fill->fillAmount = 0.5f;
    SceneObject* button = Rect(po, "Button", {390, 10}, {100, 150})->GetSceneObject();
    button->AddComponent<UI::Image>();
    button->AddComponent<UI::Button>();
    auto* caption =
        Rect(button, "Caption", {0, 0}, {100, 150})->GetSceneObject()->AddComponent<UI::Text>();
    caption->text = "GO";
    caption->fontSize = 40;
    caption->alignment = UI::TextAnchor::MiddleCenter;
    // The caption covers the whole button, so it is taken out of the ray's targets and the
    // button's own image is left to take the hit.
    caption->raycastTarget = false;
    // Bare rectangles without a graphic. They bring each panel to 10 objects, of which 7 are
    // graphics.
    for (int e = 0; e < 3; ++e) Rect(button, "Spacer", {0, 0}, {1, 1});
  }
  CollectUiDrawLists();  // warm the glyph atlas
}

void BM_CollectDrawLists(benchmark::State& state) {
  BuildScreen();
  size_t vertices = 0;
  for (auto _ : state) {
    const auto& lists = CollectUiDrawLists();
    // BuildScreen makes one canvas, and its list is the first. The count is kept outside the loop
    // for the counter below.
    vertices = lists[0].vertices.size();
    benchmark::DoNotOptimize(vertices);
  }
  state.counters["vertices"] = static_cast<double>(vertices);
  ProcessReset::Process();
}
BENCHMARK(BM_CollectDrawLists)->Unit(benchmark::kMicrosecond);

void BM_PointerRaycast(benchmark::State& state) {
  BuildScreen();
  float x = 0;
  for (auto _ : state) {
    // Sweeps the pointer across the middle row in steps of 7: 7, 14 and so on to 546, just past
    // the right edge, then back to 0.
    x = x > 540 ? 0 : x + 7;
    auto hits = UiTree::RaycastAll({x, 480});
    benchmark::DoNotOptimize(hits);
  }
  ProcessReset::Process();
}
BENCHMARK(BM_PointerRaycast)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
