/*
 * Moves the content by drag, wheel, inertia or a normalised position, and keeps it over the view
 * according to the movement type. Bounds measures both rectangles in the viewport's space and
 * Offset turns that into the correction the movers share. Drag and wheel events write the
 * content's position at once; OnLateFrame then applies spring and inertia, samples the drag's
 * speed and reports a changed position. Position writes here leave an axis that is switched off
 * alone, except through the normalised setters.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/ui/RectTransformUtility.h"

namespace Engine::UI {

namespace {
// How far an overshoot of `overStretching` shows when pulled against a view of `viewSize`.
float Rubber(float overStretching, float viewSize) {
  if (viewSize <= 0) return 0;
  // The result nears viewSize but never reaches it: an overshoot of 100 against a view of 200
  // gives (1 - 1/1.275) * 200, about 43.
  return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize *
         (overStretching < 0 ? -1.0f : 1.0f);
}
constexpr float kWheelUnits = 50.0f;  // UI units per wheel notch at sensitivity 1
}  // namespace

RectTransform* ScrollRect::View() const {
  if (RectTransform* v = viewport.Get()) return v;
  return GetComponent<RectTransform>();
}

bool ScrollRect::Bounds(UiRect& view, UiRect& contentBounds) const {
  RectTransform* v = View();
  RectTransform* c = content.Get();
  if (!v || !c) return false;
  view = v->Rect();
  glm::vec2 lo(INFINITY), hi(-INFINITY);
  // Going through world corners takes the content's own scale and rotation into account; the
  // result is the axis-aligned box around them.
  for (const glm::vec3& w : c->GetWorldCorners()) {
    glm::vec2 p(v->GetTransform().InverseTransformPoint(w));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  // Content smaller than the view is placed by its pivot inside it.
  glm::vec2 size = hi - lo;
  glm::vec2 pivot = c->Pivot();
  for (int i = 0; i < 2; ++i) {
    // The box is widened to exactly the view's size, so later code never sees content smaller than
    // the view. With a view of 300, content of 100 and pivot 1, all 200 spare units go below the
    // content, which makes its top edge line up with the view's top.
    float extra = view.size[i] - size[i];
    if (extra > 0) {
      lo[i] -= extra * pivot[i];
      hi[i] += extra * (1 - pivot[i]);
    }
  }
  contentBounds = UiRect{lo, hi - lo};
  return true;
}

// Returns what must be added after moving the content by delta so that it covers the view again;
// zero on an axis that is fine or switched off. With a view of 0..100, content of -50..150 and
// delta 80, the low edge lands at 30 and the offset is -30.
glm::vec2 ScrollRect::Offset(const glm::vec2& delta) const {
  glm::vec2 offset(0);
  if (movementType == MovementType::Unrestricted) return offset;
  UiRect view, c;
  if (!Bounds(view, c)) return offset;
  glm::vec2 lo = c.Min() + delta, hi = c.Max() + delta;
  for (int i = 0; i < 2; ++i) {
    if ((i == 0 && !horizontal) || (i == 1 && !vertical)) continue;
    if (lo[i] > view.Min()[i])
      offset[i] = view.Min()[i] - lo[i];
    else if (hi[i] < view.Max()[i])
      offset[i] = view.Max()[i] - hi[i];
  }
  return offset;
}

glm::vec2 ScrollRect::NormalizedPosition() {
  UiRect view, c;
  if (!Bounds(view, c)) return glm::vec2(0);
  glm::vec2 out(0);
  for (int i = 0; i < 2; ++i) {
    float hidden = c.size[i] - view.size[i];
    // Content that fits shows as at the start (0), or at the top for the vertical axis.
    if (hidden <= 1e-4f)
      out[i] = view.Min()[i] > c.Min()[i] + 1e-4f ? 1.0f : 0.0f;
    else
      out[i] = (view.Min()[i] - c.Min()[i]) / hidden;
  }
  return out;
}

void ScrollRect::SetNormalizedAxis(int axis, float value) {
  UiRect view, c;
  RectTransform* ct = content.Get();
  if (!Bounds(view, c) || !ct) return;
  float hidden = c.size[axis] - view.size[axis];
  // Inverse of NormalizedPosition: with the view starting at 0 and 200 units hidden, 0.25 puts the
  // content's low edge at -50. When nothing is hidden, any finite value just lines the content up
  // with the view.
  float wantMin = view.Min()[axis] - value * hidden;
  float delta = wantMin - c.Min()[axis];
  if (std::fabs(delta) < 1e-5f) return;
  glm::vec2 p = ct->AnchoredPosition();
  p[axis] += delta;
  ct->SetAnchoredPosition(p);
  velocity_[axis] = 0;
}

void ScrollRect::SetNormalizedPosition(const glm::vec2& p) {
  SetNormalizedAxis(0, p.x);
  SetNormalizedAxis(1, p.y);
}

void ScrollRect::SetContentPosition(glm::vec2 p) {
  RectTransform* ct = content.Get();
  if (!ct) return;
  glm::vec2 cur = ct->AnchoredPosition();
  if (!horizontal) p.x = cur.x;
  if (!vertical) p.y = cur.y;
  if (p != cur) ct->SetAnchoredPosition(p);
}

bool ScrollRect::LocalPoint(const PointerEventData& d, glm::vec2 screen, glm::vec2& out) const {
  RectTransform* v = View();
  return v && RectTransformUtility::ScreenPointToLocalPointInRectangle(*v, screen,
                                                                       d.PressEventCamera(), out);
}

void ScrollRect::OnBeginDrag(PointerEventData& d) {
  if (!IsActiveAndEnabled() || !content) return;
  // From the press, not from where the threshold was crossed: the content sticks to the finger.
  if (!LocalPoint(d, d.pressPosition, pointerStart_)) return;
  // OnDrag works from this pair of starting points, so both must be taken together.
  contentStart_ = content->AnchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& d) {
  if (!dragging_ || !IsActiveAndEnabled() || !content) return;
  glm::vec2 local;
  if (!LocalPoint(d, d.position, local)) return;
  // Worked out from the drag's start instead of added up per event, so pointer travel lost at an
  // edge is given back when the pointer returns.
  glm::vec2 position = contentStart_ + (local - pointerStart_);
  // Offset expects a move from where the content is now, not a target position.
  glm::vec2 offset = Offset(position - content->AnchoredPosition());
  position += offset;
  // The full correction is already in, so elastic movement gives part of it back: an offset of
  // -100 in a view of 200 leaves the content about 43 past the edge.
  if (movementType == MovementType::Elastic) {
    UiRect view, c;
    if (Bounds(view, c)) {
      for (int i = 0; i < 2; ++i)
        if (offset[i] != 0) position[i] -= Rubber(offset[i], view.size[i]);
    }
  }
  SetContentPosition(position);
}

void ScrollRect::OnScroll(PointerEventData& d) {
  if (!IsActiveAndEnabled() || !content) return;
  glm::vec2 delta = d.scrollDelta;
  // Wheel up shows what is above: the content moves down.
  delta.y = -delta.y;
  if (vertical && !horizontal) {
    // A view that scrolls on one axis takes whichever wheel direction is stronger, so a sideways
    // wheel also works on a vertical list.
    if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
    delta.x = 0;
  }
  if (horizontal && !vertical) {
    if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
    delta.y = 0;
  }
  glm::vec2 position = content->AnchoredPosition() + delta * scrollSensitivity * kWheelUnits;
  // Elastic content may overshoot here; OnLateFrame eases it back.
  if (movementType == MovementType::Clamped)
    position += Offset(position - content->AnchoredPosition());
  SetContentPosition(position);
}

void ScrollRect::OnLateFrame() {
  RectTransform* ct = content.Get();
  if (!ct) return;
  float dt = Time::UnscaledDeltaTime();
  glm::vec2 position = ct->AnchoredPosition();
  if (!dragging_ && dt > 0) {
    glm::vec2 offset = Offset(glm::vec2(0));
    for (int i = 0; i < 2; ++i) {
      if (movementType == MovementType::Elastic && offset[i] != 0) {
        // Ease back inside over about `elasticity` seconds.
        float k = 1 - std::exp(-dt / std::max(elasticity, 1e-3f) * 3);
        // The exponential makes the pull independent of frame rate: at elasticity 0.1 and a frame
        // of 1/60 s, k is about 0.39.
        float step = offset[i] * k;
        // The easing alone would only creep closer, so the last half unit is taken in one step.
        if (std::fabs(offset[i] - step) < 0.5f) step = offset[i];
        position[i] += step;
        velocity_[i] = 0;
      } else if (inertia) {
        // decelerationRate is the share of speed left after one second: at 0.135, 1000 units per
        // second drop to 135, however many frames that takes.
        velocity_[i] *= std::pow(decelerationRate, dt);
        if (std::fabs(velocity_[i]) < 1) velocity_[i] = 0;
        position[i] += velocity_[i] * dt;
      } else {
        velocity_[i] = 0;
      }
    }
    if (movementType == MovementType::Clamped) {
      // The move is written first because Offset(0) measures the content where it currently
      // stands.
      SetContentPosition(position);
      position += Offset(glm::vec2(0));
    }
    SetContentPosition(position);
  }
  if (dragging_ && inertia && dt > 0) {
    // position still holds what this frame's drag left, and prevPosition_ the end of the last
    // frame, so their difference is the drag's speed.
    glm::vec2 v = (position - prevPosition_) / dt;
    // Blending keeps one jerky frame from deciding the release speed; a frame of 0.1 s or longer
    // replaces the old value outright.
    velocity_ = glm::mix(velocity_, v, std::min(dt * 10, 1.0f));
  }
  // Read back from the content, since SetContentPosition drops changes on a switched-off axis.
  prevPosition_ = ct->AnchoredPosition();
  // Comparing results catches moves from any source, including setters and resizes.
  glm::vec2 n = NormalizedPosition();
  if (!reported_ || n != lastNormalized_) {
    bool first = !reported_;
    reported_ = true;
    lastNormalized_ = n;
    if (!first) onValueChanged.Invoke(n);
  }
}

}  // namespace Engine::UI
