/*
 * Decides by position which children of the content are in view and toggles them to match.
 * Enabling starts a routine that calls Refresh, waits and repeats; Refresh asks IsVisible about
 * each child that has a rectangle. Nothing is toggled until both the content's and its parent's
 * rectangles are known.
 */
#include "frame/ui/UIScrollOptimizer.h"

#include "engine/core/Routine.h"

namespace Lumora {

void UIScrollOptimizer::TakeRects() {
  own_ = rectTransform();
  viewport_ = parentRectTransform();
}

void UIScrollOptimizer::OnStart() {
  TakeRects();
}

void UIScrollOptimizer::OnEnable() {
  StartRoutine(Poll());
}

Engine::Routine UIScrollOptimizer::Poll() {
  while (true) {
    Refresh();
    // Real time: lists in screens opened over a paused game keep up too.
    co_await Engine::WaitRealSeconds(kPollSeconds);
  }
}

// A vertical row spans from b down to b + s. With b -300, height 100 and viewport 400, content at
// 150 gives -250 < 0 and 250 > 0, so it shows; at 450 the first sum is 50 and it is hidden.
// extraOffset widens only the far edge.
bool UIScrollOptimizer::IsVisible(const Engine::RectTransform& row) const {
  if (!own_ || !viewport_) return true;
  const bool vertical = scrollDirection == ScrollDirection::Vertical;
  const int axis = vertical ? 1 : 0;
  const float b = row.AnchoredPosition()[axis];
  const float s = vertical ? -row.Size().y : row.Size().x;
  const float c = own_->AnchoredPosition()[axis];
  const float v = viewport_->Size()[axis];
  const float e = extraOffset[axis];
  if (vertical) return b + s + c < 0 && b + c + v + e > 0;
  return b + s + c > 0 && b + c - (v + e) < 0;
}

void UIScrollOptimizer::Refresh() {
  // Enabled before its first frame: the rectangles are taken now.
  if (!own_ || !viewport_) TakeRects();
  if (!own_ || !viewport_) return;
  for (Engine::Transform* child : GetTransform().Children()) {
    Engine::SceneObject* row = child->GetSceneObject();
    const Engine::RectTransform* rect = Engine::RectTransform::Of(row);
    if (!rect) continue;
    const bool visible = IsVisible(*rect);
    if (manageChild) {
      for (Engine::Transform* grandchild : child->Children())
        if (grandchild->GetSceneObject()->ActiveSelf() != visible)
          grandchild->GetSceneObject()->SetActive(visible);
    } else if (row->ActiveSelf() != visible) {
      row->SetActive(visible);
    }
  }
}

}  // namespace Lumora
