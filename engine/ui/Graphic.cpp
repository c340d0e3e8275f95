/*
 * Produces the mesh a canvas draws for a graphic and finds the canvas it belongs to. BuildMesh
 * asks the virtual OnPopulateMesh for the base shape, then passes the same mesh through the
 * object's enabled modifiers. The lifecycle hooks invalidate UiNodeCache, whose version also tells
 * GetCanvas when its stored canvas is stale.
 */
#include "engine/ui/Graphic.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/UiNodeCache.h"

namespace Engine::UI {

void Graphic::OnEnable() {
  UiNodeCache::Invalidate();
}
void Graphic::OnDisable() {
  UiNodeCache::Invalidate();
}
void Graphic::OnDestroy() {
  UiNodeCache::Invalidate();
}

void Graphic::OnCreate() {
  UiNodeCache::Invalidate();
  if (!GetComponent<RectTransform>()) GetSceneObject()->AddComponent<RectTransform>();
}

Canvas* Graphic::GetCanvas() const {
  // Cached until a UI component changes or any object changes parent.
  uint64_t tree = Transform::HierarchyVersion();
  // A null result is looked up again on each call, because an empty reference also fails this
  // test.
  if (canvasVersion_ != UiNodeCache::Version() || canvasTree_ != tree || !canvas_) {
    canvas_ = GetComponentInParent<Canvas>();
    canvasVersion_ = UiNodeCache::Version();
    canvasTree_ = tree;
  }
  return canvas_.Get();
}

void Graphic::OnPopulateMesh(UiMesh& mesh, const UiRect& rect) {
  // Texture rows run top first, so the bottom edge samples v = 1.
  mesh.AddRect(rect.Min(), rect.Max(), {0, 1}, {1, 0}, color);
}

void Graphic::BuildMesh(UiMesh& mesh) {
  mesh.Clear();
  RectTransform* rt = GetRectTransform();
  OnPopulateMesh(mesh, rt ? rt->Rect() : UiRect{});
  // The node cache is consulted only for active objects; an inactive one has its components
  // scanned directly, with the same skip of destroyed and disabled modifiers.
  if (GetSceneObject()->ActiveInHierarchy()) {
    for (auto& [c, m] : UiNodeCache::Get(GetSceneObject()).modifiers)
      if (!c->IsDestroying() && c->Enabled()) m->ModifyMesh(mesh);
    return;
  }
  for (auto& c : GetSceneObject()->Components()) {
    if (c->IsDestroying() || !c->Enabled()) continue;
    if (auto* m = dynamic_cast<UiMeshModifier*>(c.get())) m->ModifyMesh(mesh);
  }
}

}  // namespace Engine::UI
