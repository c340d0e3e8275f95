#include "engine/ui/UiTree.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiNodeCache.h"

namespace Engine {

namespace {

struct WalkState {
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool clipped = false;
  UiClipRect clip;
};

UiClipRect Intersect(const UiClipRect& a, const UiClipRect& b) {
  UiClipRect r{glm::max(a.min, b.min), glm::min(a.max, b.max)};
  r.max = glm::max(r.max, r.min);
  return r;
}

void WalkNode(SceneObject* o, Canvas* root, const glm::mat4& listSpace, WalkState state,
              const std::function<void(const UiWalkItem&)>& visit) {
  if (!o->ActiveInHierarchy()) return;
  const UiNodeInfo& info = UiNodeCache::Get(o);
  if (Canvas* c = info.canvas; c && !c->IsDestroying()) {
    // A disabled canvas hides everything under it, nested or not.
    if (!c->Enabled()) return;
    if (c != root && c->IsRootCanvas()) return;
    if (c->IsTopLevel()) c->UpdateScreenRect();
  }
  RectTransform* rt = info.rect && !info.rect->IsDestroying() ? info.rect : nullptr;
  for (CanvasGroup* g : info.groups) {
    if (g->IsDestroying() || !g->Enabled()) continue;
    if (g->ignoreParentGroups) {
      state.alpha = g->alpha;
      state.interactable = g->interactable;
      state.blocksRaycasts = g->blocksRaycasts;
    } else {
      state.alpha *= g->alpha;
      state.interactable = state.interactable && g->interactable;
      state.blocksRaycasts = state.blocksRaycasts && g->blocksRaycasts;
    }
  }
  UI::Graphic* graphic = nullptr;
  for (UI::Graphic* g : info.graphics)
    if (!g->IsDestroying() && g->Enabled()) {
      graphic = g;
      break;
    }
  if (rt) rt->SyncLayout();
  glm::mat4 toList = listSpace * o->GetTransform().LocalToWorldMatrix();
  if (UI::RectMask2D* m = info.mask; m && !m->IsDestroying() && m->Enabled() && rt) {
    UiClipRect box{glm::vec2(INFINITY), glm::vec2(-INFINITY)};
    for (const glm::vec3& corner : rt->GetLocalCorners()) {
      glm::vec2 p(toList * glm::vec4(corner, 1));
      box.min = glm::min(box.min, p);
      box.max = glm::max(box.max, p);
    }
    state.clip = state.clipped ? Intersect(state.clip, box) : box;
    state.clipped = true;
  }
  if (graphic) {
    UiWalkItem item;
    item.graphic = graphic;
    item.alpha = state.alpha;
    item.interactable = state.interactable;
    item.blocksRaycasts = state.blocksRaycasts;
    item.clipped = state.clipped;
    item.clip = state.clip;
    item.toList = toList;
    visit(item);
  }
  // Children may be added or removed by visitors; walk a copy of the list.
  std::vector<Transform*> children = o->GetTransform().Children();
  for (Transform* child : children)
    WalkNode(child->GetSceneObject(), root, listSpace, state, visit);
}

}  // namespace

glm::mat4 UiTree::ListSpace(Canvas* root) {
  if (root->IsScreenSpace()) return glm::mat4(1);
  return root->GetTransform().WorldToLocalMatrix();
}

void UiTree::Walk(Canvas* root, const std::function<void(const UiWalkItem&)>& visit) {
  if (!root || !root->GetSceneObject()->ActiveInHierarchy()) return;
  WalkState state;
  // Groups above a nested canvas that sorts on its own still apply to it.
  if (SceneObject* p = root->GetSceneObject()->Parent()) {
    CanvasGroup::State s = CanvasGroup::Resolve(p);
    state.alpha = s.alpha;
    state.interactable = s.interactable;
    state.blocksRaycasts = s.blocksRaycasts;
  }
  WalkNode(root->GetSceneObject(), root, ListSpace(root), state, visit);
}

void UiTree::UpdateLayout() {
  for (Canvas* c : Canvas::RootsInDrawingOrder()) Walk(c, [](const UiWalkItem&) {});
}

std::vector<UiRaycastHit> UiTree::RaycastAll(const glm::vec2& screenPoint) {
  std::vector<UiRaycastHit> hits;
  std::vector<Canvas*> roots = Canvas::RootsInDrawingOrder();
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
    Canvas* canvas = *it;
    glm::vec3 origin, dir;
    if (canvas->IsScreenSpace()) {
      // Screen canvases live in screen pixels: the ray runs straight into the screen.
      origin = glm::vec3(screenPoint, -100000.0f);
      dir = glm::vec3(0, 0, 1);
    } else {
      Ray r = Screen::PointToRay(screenPoint);
      origin = r.origin;
      dir = r.direction;
    }
    std::vector<UiWalkItem> items;
    Walk(canvas, [&](const UiWalkItem& i) {
      if (i.graphic->raycastTarget && i.blocksRaycasts) items.push_back(i);
    });
    glm::mat4 listSpace = ListSpace(canvas);
    int depth = static_cast<int>(items.size());
    for (auto item = items.rbegin(); item != items.rend(); ++item) {
      --depth;
      UI::Graphic* g = item->graphic;
      RectTransform* rt = g->GetRectTransform();
      if (!rt) continue;
      glm::mat4 toLocal = g->GetTransform().WorldToLocalMatrix();
      glm::vec3 o(toLocal * glm::vec4(origin, 1));
      glm::vec3 d(toLocal * glm::vec4(dir, 0));
      if (std::fabs(d.z) < 1e-9f) continue;
      float t = -o.z / d.z;
      if (t < 0) continue;
      glm::vec2 local(o + d * t);
      if (!rt->Rect().Contains(local) || !g->IsRaycastLocationValid(local)) continue;
      glm::vec3 world = origin + dir * t;
      if (item->clipped) {
        glm::vec2 p(listSpace * glm::vec4(world, 1));
        if (p.x < item->clip.min.x || p.y < item->clip.min.y || p.x > item->clip.max.x ||
            p.y > item->clip.max.y)
          continue;
      }
      UiRaycastHit h;
      h.sceneObject = g->GetSceneObject();
      h.graphic = g;
      h.canvas = canvas;
      h.distance = canvas->IsScreenSpace() ? 0.0f : t * glm::length(dir);
      h.worldPosition = world;
      h.screenPosition = screenPoint;
      h.depth = depth;
      h.sortingOrder = canvas->sortingOrder;
      hits.push_back(h);
    }
  }
  return hits;
}

}  // namespace Engine
