/*
 * Holds two ends and two handles and lays the renderer's existing points along the curve they
 * make. The setters rebuild the line at once, while values read through VisitFields show only at
 * the next Rebuild, which OnCreate runs after looking for the renderer.
 */
#include "frame/ui/paths/BezierLine.h"

#include "frame/ui/paths/Bezier.h"

namespace Lumora {

void BezierLine::VisitFields(Engine::FieldVisitor& v) {
  Engine::Component::VisitFields(v);
  Engine::VisitField(v, "liner", liner);
  Engine::VisitField(v, "startPoint", startPoint_);
  Engine::VisitField(v, "startDirection", startDirection_);
  Engine::VisitField(v, "endPoint", endPoint_);
  Engine::VisitField(v, "endDirection", endDirection_);
}

void BezierLine::SetStartPoint(const glm::vec3& v) {
  startPoint_ = v;
  Rebuild();
}
void BezierLine::SetStartDirection(const glm::vec3& v) {
  startDirection_ = v;
  Rebuild();
}
void BezierLine::SetEndPoint(const glm::vec3& v) {
  endPoint_ = v;
  Rebuild();
}
void BezierLine::SetEndDirection(const glm::vec3& v) {
  endDirection_ = v;
  Rebuild();
}

void BezierLine::OnCreate() {
  if (!liner) liner = GetComponent<Engine::LineRenderer>();
  Rebuild();
}

void BezierLine::Rebuild() {
  Engine::LineRenderer* line = liner.Get();
  // With no renderer yet, a setter only stores its value.
  if (!line) return;
  // The count is read, not changed: 5 points get t 0, 0.25, 0.5, 0.75 and 1, so the last lands on
  // the end point.
  const int n = line->PositionCount();
  for (int i = 0; i < n; ++i) {
    // A single point sits at the start.
    const float t = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f;
    line->SetPosition(i,
                      Bezier::GetPoint(startPoint_, startDirection_, endPoint_, endDirection_, t));
  }
}

}  // namespace Lumora
