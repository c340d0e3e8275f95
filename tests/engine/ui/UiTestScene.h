#pragma once
#include <string>

#include <glm/glm.hpp>

#include "engine/core/EngineLoop.h"
#include "engine/core/Screen.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiComponents.h"
#include "tests/support/TestContext.h"

namespace Engine::UiTest {

// A test context (a fresh engine; see TestSupport::TestContext) with a 1080x1920 screen and one
// overlay canvas at scale 1.
struct Scene {
  // First, so that it is made before and goes after everything the scene holds.
  TestSupport::TestContext context{{.dataFolder = false}};
  SceneObject* root = nullptr;
  Canvas* canvas = nullptr;

  Scene(int width = 1080, int height = 1920) {
    Screen::Set(width, height);
    RegisterUiComponents();
    root = SceneObject::Create("Canvas");
    canvas = root->AddComponent<Canvas>();
  }

  // A child rectangle with anchors, pivot, anchored position and size delta.
  static RectTransform* Rect(SceneObject* parent, const std::string& name, glm::vec2 anchorMin,
                             glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 pos, glm::vec2 size) {
    SceneObject* o = SceneObject::Create(name, parent);
    RectTransform* rt = o->AddComponent<RectTransform>();
    rt->SetAnchorMin(anchorMin);
    rt->SetAnchorMax(anchorMax);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return rt;
  }
};

// World corners as (min, max) in the xy plane.
inline std::pair<glm::vec2, glm::vec2> RectBounds(const RectTransform* rt) {
  auto c = rt->GetWorldCorners();
  glm::vec2 lo(c[0]), hi(c[0]);
  for (auto& p : c) {
    lo = glm::min(lo, glm::vec2(p));
    hi = glm::max(hi, glm::vec2(p));
  }
  return {lo, hi};
}

}  // namespace Engine::UiTest
