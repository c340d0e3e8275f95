/*
 * Computes a rectangle from its parent's rectangle, anchors, pivot and size, and keeps the
 * object's Transform position in step with it. Rect works upwards through ParentRect, while
 * SyncLayout reconciles the anchored position with the transform in both directions. The last
 * written position, kept in written_, is how a move made directly on the transform is told apart
 * from a layout change. Setters therefore sync before changing a field, to take in such a move,
 * and again afterwards to apply the new value.
 */
#include "engine/ui/RectTransform.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/UiNodeCache.h"

namespace Engine {

UiRect RectTransform::Rect() const {
  return RectIn(ParentRect());
}

// The result is in local space with the pivot at the origin. In a parent 200 wide, anchors 0.25 to
// 0.75 and a sizeDelta of 10 give a width of 110, and a pivot of 0.5 starts it at -55.
UiRect RectTransform::RectIn(const UiRect& parent) const {
  glm::vec2 size = parent.size * (anchorMax_ - anchorMin_) + sizeDelta_;
  return UiRect{-pivot_ * size, size};
}

void RectTransform::OnCreate() {
  UiNodeCache::Invalidate();
  SyncLayout();
}
void RectTransform::OnEnable() {
  UiNodeCache::Invalidate();
}
void RectTransform::OnDisable() {
  UiNodeCache::Invalidate();
}
void RectTransform::OnDestroy() {
  UiNodeCache::Invalidate();
}

// Without a parent object, or when the parent has no live RectTransform, the result is a default
// UiRect.
UiRect RectTransform::ParentRect() const {
  SceneObject* p = GetSceneObject() ? GetSceneObject()->Parent() : nullptr;
  if (!p) return UiRect{};
  Canvas* canvas;
  RectTransform* parentRect;
  // Inactive parents bypass the node cache and are queried directly.
  if (p->ActiveInHierarchy()) {
    const UiNodeInfo& info = UiNodeCache::Get(p);
    canvas = info.canvas;
    parentRect = info.rect;
  } else {
    canvas = p->GetComponent<Canvas>();
    parentRect = Of(p);
  }
  // A screen canvas follows the screen; refresh it before its children measure against it.
  if (canvas && canvas->Enabled() && !canvas->IsDestroying()) canvas->UpdateScreenRect();
  if (parentRect && !parentRect->IsDestroying()) return parentRect->Rect();
  return UiRect{};
}

// The point anchoredPosition is measured from: the pivot's fraction of the way between the
// anchors, in the parent's local space. Anchors 0 and 1 with pivot 0.5 give the parent's middle.
glm::vec2 RectTransform::AnchorReference(const UiRect& parent) const {
  glm::vec2 anchor = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
  return parent.position + parent.size * anchor;
}

void RectTransform::SyncLayout() const {
  if (!GetSceneObject()) return;
  SyncLayoutIn(ParentRect());
}

void RectTransform::SyncLayoutIn(const UiRect& parent) const {
  if (!GetSceneObject()) return;
  Transform& t = GetTransform();
  glm::vec3 lp = t.LocalPosition();
  glm::vec2 xy(lp.x, lp.y);
  // Refreshed before the comparison below, so an outside move is converted with the current
  // anchors. If only the parent's size changed, xy still equals written_, the anchored position is
  // kept and the transform moves instead.
  reference_ = AnchorReference(parent);
  // Moved from outside (or re-parented keeping the world pose): the transform wins, measured
  // against the anchors it is under now.
  if (synced_ && xy != written_) anchoredPosition_ = xy - reference_;
  glm::vec2 want = reference_ + anchoredPosition_;
  // Written only on a difference or on the first sync, and z is carried over because layout
  // governs x and y alone.
  if (!synced_ || want != xy) t.SetLocalPosition({want.x, want.y, lp.z});
  written_ = want;
  synced_ = true;
}

glm::vec2 RectTransform::AnchoredPosition() const {
  SyncLayout();
  return anchoredPosition_;
}

glm::vec3 RectTransform::AnchoredPosition3D() const {
  glm::vec2 p = AnchoredPosition();
  return {p.x, p.y, GetSceneObject() ? GetTransform().LocalPosition().z : 0.0f};
}

glm::vec2 RectTransform::OffsetMin() const {
  return AnchoredPosition() - sizeDelta_ * pivot_;
}
glm::vec2 RectTransform::OffsetMax() const {
  return AnchoredPosition() + sizeDelta_ * (glm::vec2(1) - pivot_);
}

void RectTransform::SetAnchorMin(const glm::vec2& v) {
  SyncLayout();
  anchorMin_ = v;
  SyncLayout();
}
void RectTransform::SetAnchorMax(const glm::vec2& v) {
  SyncLayout();
  anchorMax_ = v;
  SyncLayout();
}

void RectTransform::SetPivot(const glm::vec2& v) {
  SyncLayout();
  pivot_ = v;
  SyncLayout();
}

void RectTransform::SetSizeDelta(const glm::vec2& v) {
  SyncLayout();
  sizeDelta_ = v;
  SyncLayout();
}

void RectTransform::SetAnchoredPosition(const glm::vec2& v) {
  SyncLayout();
  anchoredPosition_ = v;
  SyncLayout();
}

void RectTransform::SetAnchoredPosition3D(const glm::vec3& v) {
  SetAnchoredPosition({v.x, v.y});
  if (!GetSceneObject()) return;
  // Read after the layout has placed x and y, so that only z is replaced.
  glm::vec3 lp = GetTransform().LocalPosition();
  GetTransform().SetLocalPosition({lp.x, lp.y, v.z});
}

void RectTransform::SetOffsetMin(const glm::vec2& v) {
  // OffsetMin syncs first, so the fields below are current. Size and position change together to
  // hold the opposite edge still: with pivot 0.5, an offset of 10 shrinks the size by 10 and moves
  // the pivot by 5.
  glm::vec2 offset = v - OffsetMin();
  sizeDelta_ -= offset;
  anchoredPosition_ += offset * (glm::vec2(1) - pivot_);
  SyncLayout();
}

void RectTransform::SetOffsetMax(const glm::vec2& v) {
  // Mirrors SetOffsetMin: the pivot moves by its own fraction of the growth, which leaves the
  // minimum edge in place.
  glm::vec2 offset = v - OffsetMax();
  sizeDelta_ += offset;
  anchoredPosition_ += offset * pivot_;
  SyncLayout();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  SyncLayout();
  int i = static_cast<int>(axis);
  // Solves RectIn for sizeDelta: for a size of 150 in a parent 200 wide with anchors 0 to 1, it
  // becomes -50.
  sizeDelta_[i] = size - ParentRect().size[i] * (anchorMax_[i] - anchorMin_[i]);
  SyncLayout();
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
  SyncLayout();
  int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
  bool end = edge == Edge::Top || edge == Edge::Right;
  float a = end ? 1.0f : 0.0f;
  // Both anchors collapse onto the chosen edge, so sizeDelta becomes the full size on this axis;
  // the other axis is untouched.
  anchorMin_[axis] = a;
  anchorMax_[axis] = a;
  sizeDelta_[axis] = size;
  // Measures from the edge to the pivot, negative from the top or right. Inset 10, size 100 and
  // pivot 0.5 give -60 there and 60 from the left or bottom.
  anchoredPosition_[axis] = end ? -inset - size * (1 - pivot_[axis]) : inset + size * pivot_[axis];
  SyncLayout();
}

std::array<glm::vec3, 4> RectTransform::GetLocalCorners() const {
  UiRect r = Rect();
  glm::vec2 a = r.Min(), b = r.Max();
  return {glm::vec3(a.x, a.y, 0), glm::vec3(a.x, b.y, 0), glm::vec3(b.x, b.y, 0),
          glm::vec3(b.x, a.y, 0)};
}

std::array<glm::vec3, 4> RectTransform::GetWorldCorners() const {
  // The transform must hold the current layout position before local corners are carried through
  // it.
  SyncLayout();
  auto c = GetLocalCorners();
  for (auto& p : c) p = GetTransform().TransformPoint(p);
  return c;
}

void RectTransform::VisitFields(FieldVisitor& v) {
  // A live rectangle first folds any outside move of its transform into the anchored position.
  if (synced_) SyncLayout();
  Component::VisitFields(v);
  VisitField(v, "anchorMin", anchorMin_);
  VisitField(v, "anchorMax", anchorMax_);
  VisitField(v, "pivot", pivot_);
  VisitField(v, "sizeDelta", sizeDelta_);
  // Visitors may keep the field's address (cloning), so visit the member itself.
  glm::vec2 before = anchoredPosition_;
  VisitField(v, "anchoredPosition", anchoredPosition_);
  // Read from a prefab or a copy: the stored value wins over the transform's x and y.
  if (anchoredPosition_ != before) synced_ = false;
}

}  // namespace Engine
