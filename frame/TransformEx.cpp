/*
 * Works on the transform tree and on UI rectangles: removing and switching children, copying local
 * values, reading and writing edge insets, and cloning objects. RemoveChildren relies on
 * DestroyNow detaching each object, which shortens the child list as it goes. Both clone functions
 * copy through Engine::Instantiate, give the copy the source's name and take over its values with
 * CopyValuesFrom.
 */
#include "frame/TransformEx.h"

#include <algorithm>

#include "engine/core/Instantiate.h"
#include "engine/core/World.h"

namespace Lumora {

void TransformEx::RemoveChildren(Engine::Transform& t, int startIndex, int count) {
  if (count == 0 || startIndex < 0) return;
  // Negative when startIndex lies past the end (5 children, startIndex 7 gives -2); the loop then
  // does not run.
  int available = static_cast<int>(t.Children().size()) - startIndex;
  int n = count < 0 ? available : std::min(count, available);
  // The index stays put because each removal moves the next child into its place: with 5 children,
  // startIndex 1 and count 2, the former children 1 and 2 go. The size is tested on each turn in
  // case the list has shrunk further.
  for (int i = 0; i < n && startIndex < static_cast<int>(t.Children().size()); ++i)
    DestroyNow(*t.Children()[static_cast<size_t>(startIndex)]);
}

void TransformEx::DestroyNow(Engine::Transform& t) {
  Engine::SceneObject* o = t.GetSceneObject();
  // Detached first, so the parent's list no longer holds the object and RemoveChildren finds the
  // next child at the same index.
  t.SetParent(nullptr, false);
  o->SetActive(false);
  Engine::World::Get().DestroyNow(o);
}

void TransformEx::SetChilderenActive(Engine::Transform& t, bool active) {
  for (Engine::Transform* child : t.Children()) {
    Engine::SceneObject* o = child->GetSceneObject();
    // Children whose own flag already has the wanted value get no SetActive call.
    if (o->ActiveSelf() != active) o->SetActive(active);
  }
}

void TransformEx::CopyValuesFrom(Engine::Transform& t, Engine::Transform& source) {
  t.SetLocalScale(source.LocalScale());
  t.SetLocalRotation(source.LocalRotation());
  t.SetLocalPosition(source.LocalPosition());
  auto* to = Engine::RectTransform::Of(t.GetSceneObject());
  auto* from = Engine::RectTransform::Of(source.GetSceneObject());
  // With a rectangle on one side only, the copy ends with the plain local values.
  if (to && from) {
    to->SetAnchorMin(from->AnchorMin());
    to->SetAnchorMax(from->AnchorMax());
    to->SetSizeDelta(from->SizeDelta());
    to->SetAnchoredPosition3D(from->AnchoredPosition3D());
  }
}

void TransformEx::SetAnchordPositionY(Engine::RectTransform& r, float y) {
  glm::vec3 p = r.AnchoredPosition3D();
  p.y = y;
  r.SetAnchoredPosition3D(p);
}

float TransformEx::GetEdge(Engine::RectTransform& r, Edge edge) {
  switch (edge) {
    case Edge::Left:
      return r.OffsetMin().x;
    case Edge::Bottom:
      return r.OffsetMin().y;
    case Edge::Right:
      // The upper offsets are negative when the edge lies inside its anchor, so the sign is
      // turned: an offset-max x of -20 is an inset of 20. SetEdge turns it back.
      return -r.OffsetMax().x;
    case Edge::Top:
      return -r.OffsetMax().y;
  }
  return 0;
}

void TransformEx::SetEdge(Engine::RectTransform& r, Edge edge, float value) {
  // Both offsets are read first so that the other axis is written back unchanged: Right to 20 with
  // max (-5, -8) writes (-20, -8).
  glm::vec2 min = r.OffsetMin(), max = r.OffsetMax();
  switch (edge) {
    case Edge::Left:
      r.SetOffsetMin({value, min.y});
      break;
    case Edge::Bottom:
      r.SetOffsetMin({min.x, value});
      break;
    case Edge::Right:
      r.SetOffsetMax({-value, max.y});
      break;
    case Edge::Top:
      r.SetOffsetMax({max.x, -value});
      break;
  }
}

Engine::SceneObject* SceneObjectEx::Clone(Engine::SceneObject* source, bool copyParent,
                                          bool copyTransform) {
  if (!source) return nullptr;
  Engine::SceneObject* parent = copyParent ? source->Parent() : nullptr;
  Engine::SceneObject* copy = Engine::Instantiate(source, parent, false);
  if (!copy) return nullptr;
  copy->SetName(source->Name());
  // Applied after the copy has its parent, so the values are local to that parent.
  if (copyTransform) TransformEx::CopyValuesFrom(copy->GetTransform(), source->GetTransform());
  return copy;
}

Engine::SceneObject* SceneObjectEx::CloneUnder(Engine::SceneObject* source,
                                               Engine::Transform* parent, bool worldPositionStays,
                                               bool copyTransform) {
  if (!source) return nullptr;
  Engine::SceneObject* copy = Engine::Instantiate(source, nullptr, false);
  if (!copy) return nullptr;
  copy->SetName(source->Name());
  // Copied before the parent is set, so worldPositionStays decides what SetParent makes of these
  // values.
  if (copyTransform) TransformEx::CopyValuesFrom(copy->GetTransform(), source->GetTransform());
  if (parent) copy->GetTransform().SetParent(parent, worldPositionStays);
  return copy;
}

}  // namespace Lumora
