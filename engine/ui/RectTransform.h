#pragma once
#include <array>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace Engine {

// A rectangle in the parent's space: x, y of the bottom-left corner, width, height.
struct UiRect {
  glm::vec2 position{0};
  glm::vec2 size{0};
  glm::vec2 Min() const { return position; }
  glm::vec2 Max() const { return position + size; }
  glm::vec2 Center() const { return position + size * 0.5f; }
  bool Contains(const glm::vec2& p) const {
    return p.x >= position.x && p.y >= position.y && p.x <= position.x + size.x &&
           p.y <= position.y + size.y;
  }
};

// The UI rectangle of a scene object, laid out against its parent's rectangle. The anchors
// (normalised points of the parent rectangle), the pivot (normalised point of this rectangle), the
// anchored position (pivot relative to the anchor reference point) and the size delta (size minus
// the anchors' span) are the stored values; offsets and the rectangle are derived from them.
// The transform's local position follows: x, y are the pivot in the parent's pivot space, z is the
// 3D anchored position's z. Moving the transform directly moves the anchored position with it.
class RectTransform : public Component {
 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };
  enum class Edge { Left = 0, Right = 1, Top = 2, Bottom = 3 };

  glm::vec2 AnchorMin() const { return anchorMin_; }
  glm::vec2 AnchorMax() const { return anchorMax_; }
  glm::vec2 Pivot() const { return pivot_; }
  glm::vec2 SizeDelta() const { return sizeDelta_; }
  glm::vec2 AnchoredPosition() const;
  glm::vec3 AnchoredPosition3D() const;
  glm::vec2 OffsetMin() const;
  glm::vec2 OffsetMax() const;

  void SetAnchorMin(const glm::vec2& v);
  void SetAnchorMax(const glm::vec2& v);
  // The anchored position stays, so the rectangle moves around its new pivot.
  void SetPivot(const glm::vec2& v);
  void SetSizeDelta(const glm::vec2& v);
  void SetAnchoredPosition(const glm::vec2& v);
  void SetAnchoredPosition3D(const glm::vec3& v);
  // Moves one corner and keeps the other where it is.
  void SetOffsetMin(const glm::vec2& v);
  void SetOffsetMax(const glm::vec2& v);
  // Size along one axis with the current anchors (size delta = size - anchors' span).
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Anchors the rectangle to one edge of the parent, inset from it, with the given size.
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

  // This rectangle in its own local space (relative to the pivot).
  UiRect Rect() const;
  glm::vec2 Size() const { return Rect().size; }
  // The parent's rectangle in the parent's local space (zero when the parent is not a rectangle).
  UiRect ParentRect() const;
  // World corners: bottom-left, top-left, top-right, bottom-right.
  std::array<glm::vec3, 4> GetWorldCorners() const;
  std::array<glm::vec3, 4> GetLocalCorners() const;

  // Brings the transform's local position up to date with the layout (parents resizing move
  // their children's anchor points). Called by readers; the UI walk calls it every frame.
  void SyncLayout() const;
  // The same two for walks that already hold the parent's rectangle (what ParentRect() gives).
  UiRect RectIn(const UiRect& parent) const;
  void SyncLayoutIn(const UiRect& parent) const;

  static RectTransform* Of(const SceneObject* o) {
    return o ? o->GetComponent<RectTransform>() : nullptr;
  }

  void VisitFields(FieldVisitor& v) override;
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  glm::vec2 AnchorReference(const UiRect& parent) const;

  glm::vec2 anchorMin_{0.5f};
  glm::vec2 anchorMax_{0.5f};
  glm::vec2 pivot_{0.5f};
  glm::vec2 sizeDelta_{100.0f};
  mutable glm::vec2 anchoredPosition_{0};
  // The local position written last and the anchor point it was written for: tells an outside
  // move of the transform apart from a parent's resize.
  mutable glm::vec2 written_{0};
  mutable glm::vec2 reference_{0};
  mutable bool synced_ = false;
};

}  // namespace Engine
