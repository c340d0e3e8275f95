#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

namespace {
std::vector<Canvas*>& EnabledCanvases() {
  static std::vector<Canvas*> all;
  return all;
}
uint64_t nextSeq = 1;

int ModeRank(Canvas::RenderMode m) {
  switch (m) {
    case Canvas::RenderMode::WorldSpace:
      return 0;
    case Canvas::RenderMode::ScreenSpaceCamera:
      return 1;
    case Canvas::RenderMode::ScreenSpaceOverlay:
      return 2;
  }
  return 2;
}
}  // namespace

const std::vector<Canvas*>& Canvas::All() {
  return EnabledCanvases();
}

void Canvas::OnCreate() {
  if (!GetComponent<RectTransform>()) GetSceneObject()->AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
  enableSeq_ = nextSeq++;
  EnabledCanvases().push_back(this);
}

void Canvas::OnDisable() {
  auto& all = EnabledCanvases();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

RectTransform* Canvas::GetRectTransform() const {
  return GetComponent<RectTransform>();
}

Canvas* Canvas::RootCanvas() const {
  const Canvas* c = this;
  while (!c->IsRootCanvas()) {
    SceneObject* p = c->GetSceneObject()->Parent();
    Canvas* up = p ? p->GetComponentInParent<Canvas>() : nullptr;
    if (!up) break;
    c = up;
  }
  return const_cast<Canvas*>(c);
}

bool Canvas::IsRootCanvas() const {
  if (overrideSorting) return true;
  SceneObject* p = GetSceneObject()->Parent();
  return !p || !p->GetComponentInParent<Canvas>();
}

float Canvas::ScaleFactor() const {
  const Canvas* root = this;
  // Nested canvases take the scale of the topmost canvas (the one a scaler drives).
  for (SceneObject* p = GetSceneObject()->Parent(); p; p = p->Parent())
    if (Canvas* c = p->GetComponent<Canvas>(); c && c->IsActiveAndEnabled()) root = c;
  return root->scaleFactor_;
}

bool Canvas::IsTopLevel() const {
  SceneObject* p = GetSceneObject()->Parent();
  return !p || !p->GetComponentInParent<Canvas>();
}

void Canvas::UpdateScreenRect() {
  if (CanvasScaler* s = GetComponent<CanvasScaler>(); s && s->Enabled()) s->Apply(*this);
  if (!IsTopLevel() || renderMode == RenderMode::WorldSpace) return;
  RectTransform* rt = GetRectTransform();
  if (!rt) return;
  float scale = scaleFactor_ > 0 ? scaleFactor_ : 1.0f;
  glm::vec2 screen(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
  if (rt->AnchorMin() != glm::vec2(0)) rt->SetAnchorMin(glm::vec2(0));
  if (rt->AnchorMax() != glm::vec2(0)) rt->SetAnchorMax(glm::vec2(0));
  if (rt->Pivot() != glm::vec2(0.5f)) rt->SetPivot(glm::vec2(0.5f));
  if (rt->SizeDelta() != screen / scale) rt->SetSizeDelta(screen / scale);
  // A top-level canvas has no parent rectangle, so its anchored position is its position.
  if (rt->AnchoredPosition() != screen * 0.5f) rt->SetAnchoredPosition(screen * 0.5f);
  Transform& t = GetTransform();
  if (t.LocalScale() != glm::vec3(scale)) t.SetLocalScale(glm::vec3(scale));
  if (t.LocalRotation() != glm::quat(1, 0, 0, 0)) t.SetLocalRotation(glm::quat(1, 0, 0, 0));
  glm::vec3 lp = t.LocalPosition();
  if (lp.z != 0) t.SetLocalPosition({lp.x, lp.y, 0});
}

std::vector<Canvas*> Canvas::RootsInDrawingOrder() {
  std::vector<Canvas*> roots;
  for (Canvas* c : EnabledCanvases())
    if (c->GetSceneObject()->ActiveInHierarchy() && c->IsRootCanvas()) roots.push_back(c);
  std::stable_sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) {
    int ra = ModeRank(a->EffectiveRenderMode()), rb = ModeRank(b->EffectiveRenderMode());
    if (ra != rb) return ra < rb;
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return a->enableSeq_ < b->enableSeq_;
  });
  return roots;
}

}  // namespace Engine
