#include "engine/ui/Graphic.h"

#include "engine/ui/Canvas.h"

namespace Engine::UI {

void Graphic::OnCreate() {
  if (!GetComponent<RectTransform>()) GetSceneObject()->AddComponent<RectTransform>();
}

Canvas* Graphic::GetCanvas() const {
  return GetComponentInParent<Canvas>();
}

void Graphic::OnPopulateMesh(UiMesh& mesh, const UiRect& rect) {
  // Texture rows run top first, so the bottom edge samples v = 1.
  mesh.AddRect(rect.Min(), rect.Max(), {0, 1}, {1, 0}, color);
}

void Graphic::BuildMesh(UiMesh& mesh) {
  mesh.Clear();
  RectTransform* rt = GetRectTransform();
  OnPopulateMesh(mesh, rt ? rt->Rect() : UiRect{});
  for (auto& c : GetSceneObject()->Components()) {
    if (c->IsDestroying() || !c->Enabled()) continue;
    if (auto* m = dynamic_cast<UiMeshModifier*>(c.get())) m->ModifyMesh(mesh);
  }
}

}  // namespace Engine::UI
