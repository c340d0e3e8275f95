/*
 * Sorts an object's components by UI role on first request and returns the stored result until the
 * version changes. The returned reference survives later insertions, but the first Get after an
 * Invalidate clears the map and leaves it dangling.
 */
#include "engine/ui/UiNodeCache.h"

#include <unordered_map>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

const UiNodeInfo& UiNodeCache::Get(const SceneObject* o) {
  static std::unordered_map<const SceneObject*, UiNodeInfo> cache;
  static uint64_t cachedVersion = 0;
  if (cachedVersion != version_) {
    cache.clear();
    cachedVersion = version_;
  }
  auto [it, added] = cache.try_emplace(o);
  if (!added) return it->second;
  UiNodeInfo& info = it->second;
  for (auto& comp : o->Components()) {
    Component* c = comp.get();
    if (c->IsDestroying()) continue;
    if (auto* r = dynamic_cast<RectTransform*>(c)) {
      // The first rectangle found wins, as with canvas and mask; groups and graphics keep all in
      // component order.
      if (!info.rect) info.rect = r;
    } else if (auto* cv = dynamic_cast<Canvas*>(c)) {
      if (!info.canvas) info.canvas = cv;
    } else if (auto* g = dynamic_cast<CanvasGroup*>(c)) {
      info.groups.push_back(g);
    } else if (auto* m = dynamic_cast<UI::RectMask2D*>(c)) {
      if (!info.mask) info.mask = m;
    } else if (auto* gr = dynamic_cast<UI::Graphic*>(c)) {
      info.graphics.push_back(gr);
    }
    // Tested apart from the chain above, so a component can fill one of those roles and also be a
    // modifier.
    if (auto* mod = dynamic_cast<UiMeshModifier*>(c)) info.modifiers.emplace_back(c, mod);
  }
  return info;
}

}  // namespace Engine
