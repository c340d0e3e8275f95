/*
 * Builds a chain of sections through the enabled markers under its object and answers distances
 * along it. Create hands each section the length so far as its start, so distances run on without
 * gaps. GetPoint takes off StartDistance, finds the section, blends in local space and converts to
 * world space. Markers moved later show only once Create runs again.
 */
#include "frame/ui/paths/Spline.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "frame/ui/paths/SplinePoint.h"

namespace Lumora {

void Spline::VisitFields(Engine::FieldVisitor& v) {
  Engine::Component::VisitFields(v);
  Engine::VisitField(v, "auto", automatic);
  Engine::VisitField(v, "parts", parts);
  Engine::VisitField(v, "power", power);
  Engine::VisitField(v, "StartDistance", StartDistance);
}

int Spline::AutoParts(float d, float a) {
  // For d 10 and a 1: 10 * (40 / 10.1 * 0.3) * 1.75 is about 20.8, so 21 parts.
  const float parts = d * ((d + 30) / (d + 0.1f) * 0.3f) * (a * 0.75f + 1);
  return static_cast<int>(std::nearbyint(parts));  // halves to even
}

void Spline::OnStart() {
  Create();
}

void Spline::Create() {
  sections.clear();
  length_ = 0;
  std::vector<SplinePoint*> markers;
  for (SplinePoint* p : GetSceneObject()->GetComponentsInChildren<SplinePoint>())
    if (p->Enabled()) markers.push_back(p);
  if (markers.size() < 2) return;
  const Engine::Transform& space = GetTransform();
  for (size_t i = 0; i + 1 < markers.size(); ++i) {
    const SplinePoint& a = *markers[i];
    const SplinePoint& b = *markers[i + 1];
    int count = parts;
    float k = power;
    if (automatic) {
      const float d = glm::distance(a.GetTransform().Position(), b.GetTransform().Position());
      // 0 when both markers look the same way, 0.5 at right angles and 1 when they look in
      // opposite directions, so at equal distance a sharper turn gets more parts.
      const float facing =
          glm::dot(a.GetTransform().Forward(), -b.GetTransform().Forward()) * 0.5f + 0.5f;
      count = AutoParts(d, facing);
      k = AutoPower(facing);
    }
    // The count is of points, so 21 points make 20 steps.
    sections.push_back(Section::Create(a, b, count - 1, k, length_, space));
    length_ += sections.back().Length();
  }
}

const Section* Spline::GetSection(float distance) const {
  if (sections.empty()) return nullptr;
  int lo = 0, hi = static_cast<int>(sections.size()) - 1;
  int mid = 0;
  while (lo <= hi) {
    mid = (lo + hi) / 2;
    const Section& s = sections[static_cast<size_t>(mid)];
    if (distance < s.startDistance)
      hi = mid - 1;
    else if (distance > s.endDistance)
      lo = mid + 1;
    else
      return &s;
  }
  // Past either end the search finishes on the nearest end section, whose own lookup holds at its
  // end sample.
  return &sections[static_cast<size_t>(mid)];
}

Section::Point Spline::GetLocalPoint(float distance) {
  // A query before OnStart builds the sections first; with fewer than two markers there are still
  // none, and the local point is all zero.
  if (sections.empty()) Create();
  const Section* s = GetSection(distance);
  return s ? s->GetLocalPoint(distance) : Section::Point{};
}

Section::Point Spline::GetPoint(float distance) {
  // With StartDistance 100, asking for 130 looks up 30; the result is set back to 130 below.
  Section::Point p = GetLocalPoint(distance - StartDistance);
  const Engine::Transform& t = GetTransform();
  p.position = t.TransformPoint(p.position);
  p.forward = t.TransformDirection(p.forward);
  p.upward = t.TransformDirection(p.upward);
  p.distance = distance;
  return p;
}

}  // namespace Lumora
