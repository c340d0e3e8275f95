/*
 * Keeps the list of enabled canvases, fits top-level screen canvases to the screen and sorts the
 * root canvases for drawing. A canvas caches its links to the canvas above, the canvas whose scale
 * applies, its scaler and its rectangle. RefreshLinks finds them again only when the UI cache
 * version or the hierarchy version has changed, and the queries call it first, so they can be used
 * in any order.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiNodeCache.h"

namespace Engine {

namespace {
std::vector<Canvas*>& EnabledCanvases() {
  static std::vector<Canvas*> all;
  return all;
}
// Grows with each enabling, so a canvas that is disabled and enabled again sorts after its equals
// in RootsInDrawingOrder.
uint64_t nextSeq = 1;

// Lower ranks draw first. The enum's own values run the other way (overlay is 0), so they cannot
// be compared directly.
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

void Canvas::OnDestroy() {
  UiNodeCache::Invalidate();
}

void Canvas::OnCreate() {
  UiNodeCache::Invalidate();
  if (!GetComponent<RectTransform>()) GetSceneObject()->AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
  UiNodeCache::Invalidate();
  enableSeq_ = nextSeq++;
  EnabledCanvases().push_back(this);
}

void Canvas::OnDisable() {
  UiNodeCache::Invalidate();
  auto& all = EnabledCanvases();
  // The list holds raw pointers, so a canvas has to leave it before it is freed.
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

RectTransform* Canvas::GetRectTransform() const {
  return GetComponent<RectTransform>();
}

void Canvas::RefreshLinks() const {
  // Only the tree's shape and UI components decide the links: moving canvases (the runners'
  // world-space HUDs) keep theirs.
  uint64_t version = UiNodeCache::Version(), tree = Transform::HierarchyVersion();
  if (links_.version == version && links_.tree == tree) return;
  links_.version = version;
  links_.tree = tree;
  SceneObject* p = GetSceneObject()->Parent();
  links_.parent = p ? p->GetComponentInParent<Canvas>() : nullptr;
  // Starts with the canvas itself. The loop below overwrites it at each active and enabled canvas
  // on the way up, so the topmost one stays.
  links_.scaleSource = this;
  // Nested canvases take the scale of the topmost canvas (the one a scaler drives).
  for (SceneObject* o = p; o; o = o->Parent())
    if (Canvas* c = o->GetComponent<Canvas>(); c && c->IsActiveAndEnabled()) links_.scaleSource = c;
  links_.scaler = GetComponent<CanvasScaler>();
  links_.rect = GetComponent<RectTransform>();
}

Canvas* Canvas::RootCanvas() const {
  const Canvas* c = this;
  while (!c->IsRootCanvas()) {
    c->RefreshLinks();
    Canvas* up = c->links_.parent.Get();
    if (!up) break;
    c = up;
  }
  return const_cast<Canvas*>(c);
}

bool Canvas::IsRootCanvas() const {
  return overrideSorting || IsTopLevel();
}

float Canvas::ScaleFactor() const {
  RefreshLinks();
  const Canvas* source = links_.scaleSource.Get();
  return (source ? source : this)->scaleFactor_;
}

bool Canvas::IsTopLevel() const {
  RefreshLinks();
  return !links_.parent;
}

void Canvas::UpdateScreenRect() {
  RefreshLinks();
  if (CanvasScaler* s = links_.scaler.Get(); s && s->Enabled()) s->Apply(*this);
  // The scaler above runs for nested and world-space canvases too; only the fitting below is left
  // to top-level screen canvases.
  if (links_.parent || renderMode == RenderMode::WorldSpace) return;
  RectTransform* rt = links_.rect.Get();
  if (!rt) return;
  // A factor of zero or less would spoil the division, so it counts as 1. On a 1080 x 1920 screen
  // a scale of 2 gives a rectangle of 540 x 960 units centred at pixel (540, 960).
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
  // Read after the anchored position was set, so x and y keep that result and only the depth is
  // flattened.
  glm::vec3 lp = t.LocalPosition();
  if (lp.z != 0) t.SetLocalPosition({lp.x, lp.y, 0});
}

std::vector<Canvas*> Canvas::RootsInDrawingOrder() {
  std::vector<Canvas*> roots;
  for (Canvas* c : EnabledCanvases())
    if (c->GetSceneObject()->ActiveInHierarchy() && c->IsRootCanvas()) roots.push_back(c);
  auto before = [](Canvas* a, Canvas* b) {
    // These are all roots, so the effective mode is the canvas's own renderMode, even for a nested
    // canvas that overrides the sorting.
    int ra = ModeRank(a->EffectiveRenderMode()), rb = ModeRank(b->EffectiveRenderMode());
    if (ra != rb) return ra < rb;
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return a->enableSeq_ < b->enableSeq_;
  };
  // A handful of roots, asked for every frame: a stable insertion sort in place, where a
  // library stable sort would take a buffer from the heap each time.
  for (size_t i = 1; i < roots.size(); ++i)
    for (size_t j = i; j > 0 && before(roots[j], roots[j - 1]); --j)
      std::swap(roots[j], roots[j - 1]);
  return roots;
}

}  // namespace Engine
