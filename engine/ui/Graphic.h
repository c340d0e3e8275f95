#pragma once
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiMesh.h"

namespace Engine {

class Canvas;

namespace UI {

// Base of everything a canvas draws. A graphic builds its mesh in its rectangle's local space each
// time the canvas collects it; masks (RectMask2D) above it clip it, canvas groups fade it. Derived
// types (images, text, particle layers) override OnPopulateMesh and MainTexture.
class Graphic : public Component {
 public:
  glm::vec4 color{1.0f};
  // Whether UI rays can hit this graphic (the event system's targets).
  bool raycastTarget = true;
  ZEL_FIELDS(Component, color, raycastTarget)

  RectTransform* GetRectTransform() const { return GetComponent<RectTransform>(); }
  // The nearest canvas above (or on) this graphic, or none.
  Canvas* GetCanvas() const;

  // The texture the mesh samples; none = plain colour.
  virtual std::shared_ptr<const UiTexture> MainTexture() const { return nullptr; }
  // Fills the mesh for the rectangle `rect` (local space). The default is one quad in `color`.
  virtual void OnPopulateMesh(UiMesh& mesh, const UiRect& rect);
  // A finer hit test than the rectangle, in local space (the default accepts the whole rect).
  virtual bool IsRaycastLocationValid(const glm::vec2& localPoint) const { return true; }

  // A colour the controls multiply in (button tints, toggle marks) without touching `color`.
  const glm::vec4& TintColor() const { return tint_; }
  void SetTintColor(const glm::vec4& tint) { tint_ = tint; }

  // The mesh with modifiers applied, in local space (what the canvas draws).
  void BuildMesh(UiMesh& mesh);

  // Kept for derived graphics that cache their meshes: tells them an input changed.
  void SetVerticesDirty() { ++meshVersion_; }
  uint64_t MeshVersion() const { return meshVersion_; }

  // Derived graphics that override these must call them: the UI's lookups depend on it.
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  glm::vec4 tint_{1.0f};
  mutable Ref<Canvas> canvas_;
  mutable uint64_t canvasVersion_ = 0;
  mutable uint64_t canvasTree_ = 0;
  uint64_t meshVersion_ = 0;
};

}  // namespace UI
}  // namespace Engine
