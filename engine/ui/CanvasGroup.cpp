/*
 * Combines the canvas groups on an object and its ancestors into one state. The UI node cache
 * holds the groups of each active object, so every lifecycle step of a group invalidates it.
 */
#include "engine/ui/CanvasGroup.h"

#include <vector>

#include "engine/ui/UiNodeCache.h"

namespace Engine {

void CanvasGroup::OnCreate() {
  UiNodeCache::Invalidate();
}
void CanvasGroup::OnEnable() {
  UiNodeCache::Invalidate();
}
void CanvasGroup::OnDisable() {
  UiNodeCache::Invalidate();
}
void CanvasGroup::OnDestroy() {
  UiNodeCache::Invalidate();
}

CanvasGroup::State CanvasGroup::Resolve(const SceneObject* o) {
  State s;
  for (; o; o = o->Parent()) {
    bool stop = false;
    // Active objects have their groups looked up already (controls ask every frame).
    std::vector<CanvasGroup*> inactive;
    const std::vector<CanvasGroup*>* groups = &inactive;
    if (o->ActiveInHierarchy())
      groups = &UiNodeCache::Get(o).groups;
    else
      inactive = o->GetComponents<CanvasGroup>();
    for (CanvasGroup* g : *groups) {
      if (!g->Enabled()) continue;
      s.alpha *= g->alpha;
      s.interactable = s.interactable && g->interactable;
      s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
      // The climb ends only after all groups on this object are combined. Alphas of 0.5 here and
      // 0.5 on the parent give 0.25, or 0.5 if this group ignores its parents.
      stop = stop || g->ignoreParentGroups;
    }
    if (stop) break;
  }
  return s;
}

}  // namespace Engine
