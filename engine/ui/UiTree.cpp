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

// A graphic that takes rays, met by the ray walk, with its rectangle as the walk found it.
struct RayItem {
  UiWalkItem walk;
  RectTransform* rect = nullptr;
  UiRect bounds;
};

// Two walks share this body. The full walk (drawing, layout) hands items to visitors, which may
// change the tree or the layout, so every rectangle measures its parent again and the children
// are copied. The ray walk only collects, so it hands each parent's rectangle down instead of
// measuring it again at every level.
template <bool kForRays, class Sink>
void WalkNode(SceneObject* o, Canvas* root, const glm::mat4& listSpace, WalkState state,
              const UiRect& parentRect, Sink& sink) {
  if (!o->ActiveInHierarchy()) return;
  const UiNodeInfo& info = UiNodeCache::Get(o);
  Canvas* canvas = nullptr;
  if (Canvas* c = info.canvas; c && !c->IsDestroying()) {
    // A disabled canvas hides everything under it, nested or not.
    if (!c->Enabled()) return;
    if (c != root && c->IsRootCanvas()) return;
    if (c->IsTopLevel()) c->UpdateScreenRect();
    canvas = c;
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
  UiRect own;
  if (rt) {
    if constexpr (kForRays) {
      rt->SyncLayoutIn(parentRect);
      own = rt->RectIn(parentRect);
    } else {
      rt->SyncLayout();
    }
  }
  const bool emits = graphic && (!kForRays || (graphic->raycastTarget && state.blocksRaycasts));
  UI::RectMask2D* mask =
      info.mask && !info.mask->IsDestroying() && info.mask->Enabled() && rt ? info.mask : nullptr;
  // Most nodes a ray meets neither clip nor take rays: they need no matrix.
  glm::mat4 toList(1);
  if (emits || mask) toList = listSpace * o->GetTransform().LocalToWorldMatrix();
  if (mask) {
    UiClipRect box{glm::vec2(INFINITY), glm::vec2(-INFINITY)};
    UiRect r = kForRays ? own : rt->Rect();
    glm::vec2 a = r.Min(), b = r.Max();
    for (const glm::vec3& corner : {glm::vec3(a.x, a.y, 0), glm::vec3(a.x, b.y, 0),
                                    glm::vec3(b.x, b.y, 0), glm::vec3(b.x, a.y, 0)}) {
      glm::vec2 p(toList * glm::vec4(corner, 1));
      box.min = glm::min(box.min, p);
      box.max = glm::max(box.max, p);
    }
    state.clip = state.clipped ? Intersect(state.clip, box) : box;
    state.clipped = true;
  }
  if (emits) {
    UiWalkItem item;
    item.graphic = graphic;
    item.alpha = state.alpha;
    item.interactable = state.interactable;
    item.blocksRaycasts = state.blocksRaycasts;
    item.clipped = state.clipped;
    item.clip = state.clip;
    item.toList = toList;
    if constexpr (kForRays)
      sink.push_back(RayItem{item, rt, own});
    else
      sink(item);
  }
  if constexpr (kForRays) {
    // What children measure against, found when the first child with a rectangle needs it:
    // this rectangle, after the canvas on it (if any) has followed the screen, as ParentRect()
    // would give them.
    bool measured = false;
    UiRect forChildren;
    for (Transform* child : o->GetTransform().Children()) {
      SceneObject* co = child->GetSceneObject();
      if (!measured && co->ActiveInHierarchy()) {
        RectTransform* childRect = UiNodeCache::Get(co).rect;
        if (childRect && !childRect->IsDestroying()) {
          if (canvas) canvas->UpdateScreenRect();
          forChildren = rt ? rt->RectIn(parentRect) : UiRect{};
          measured = true;
        }
      }
      WalkNode<true>(co, root, listSpace, state, forChildren, sink);
    }
  } else {
    // Children may be added or removed by visitors; walk a copy of the list.
    std::vector<Transform*> children = o->GetTransform().Children();
    for (Transform* child : children)
      WalkNode<false>(child->GetSceneObject(), root, listSpace, state, parentRect, sink);
  }
}

WalkState RootState(Canvas* root) {
  WalkState state;
  // Groups above a nested canvas that sorts on its own still apply to it.
  if (SceneObject* p = root->GetSceneObject()->Parent()) {
    CanvasGroup::State s = CanvasGroup::Resolve(p);
    state.alpha = s.alpha;
    state.interactable = s.interactable;
    state.blocksRaycasts = s.blocksRaycasts;
  }
  return state;
}

// Whether the walk of `root` could meet a graphic that takes rays. Canvas groups are left out
// (they only ever stop rays), so a yes may still hit nothing; a no is certain. Cheap next to the
// walk: no layout, no matrices.
bool MayTakeRays(SceneObject* o, Canvas* root) {
  if (!o->ActiveInHierarchy()) return false;
  const UiNodeInfo& info = UiNodeCache::Get(o);
  if (Canvas* c = info.canvas; c && !c->IsDestroying()) {
    if (!c->Enabled()) return false;
    if (c != root && c->IsRootCanvas()) return false;
  }
  for (UI::Graphic* g : info.graphics)
    if (!g->IsDestroying() && g->Enabled()) {
      if (g->raycastTarget) return true;
      break;
    }
  for (Transform* child : o->GetTransform().Children())
    if (MayTakeRays(child->GetSceneObject(), root)) return true;
  return false;
}

}  // namespace

glm::mat4 UiTree::ListSpace(Canvas* root) {
  if (root->IsScreenSpace()) return glm::mat4(1);
  return root->GetTransform().WorldToLocalMatrix();
}

void UiTree::Walk(Canvas* root, const std::function<void(const UiWalkItem&)>& visit) {
  if (!root || !root->GetSceneObject()->ActiveInHierarchy()) return;
  WalkNode<false>(root->GetSceneObject(), root, ListSpace(root), RootState(root), UiRect{}, visit);
}

void UiTree::UpdateLayout() {
  for (Canvas* c : Canvas::RootsInDrawingOrder()) Walk(c, [](const UiWalkItem&) {});
}

std::vector<UiRaycastHit> UiTree::RaycastAll(const glm::vec2& screenPoint) {
  std::vector<UiRaycastHit> hits;
  std::vector<Canvas*> roots = Canvas::RootsInDrawingOrder();
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
    Canvas* canvas = *it;
    // Decoration-only canvases (the runners' HUDs) cannot be hit: skip their walk.
    if (!MayTakeRays(canvas->GetSceneObject(), canvas)) continue;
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
    std::vector<RayItem> items;
    glm::mat4 listSpace = ListSpace(canvas);
    if (!canvas->GetSceneObject()->ActiveInHierarchy()) continue;
    UiRect rootParent;
    if (RectTransform* rootRect = UiNodeCache::Get(canvas->GetSceneObject()).rect;
        rootRect && !rootRect->IsDestroying())
      rootParent = rootRect->ParentRect();
    WalkNode<true>(canvas->GetSceneObject(), canvas, listSpace, RootState(canvas), rootParent,
                   items);
    int depth = static_cast<int>(items.size());
    for (auto ray = items.rbegin(); ray != items.rend(); ++ray) {
      --depth;
      const UiWalkItem* item = &ray->walk;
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
      UiRect rect = rt == ray->rect ? ray->bounds : rt->Rect();
      if (!rect.Contains(local) || !g->IsRaycastLocationValid(local)) continue;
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
