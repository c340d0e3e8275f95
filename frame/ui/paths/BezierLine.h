#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/LineRenderer.h"

namespace Lumora {

// Lays a line renderer's points along a cubic Bézier curve: as many points as the renderer has,
// evenly spaced in the curve's parameter. Writing an end or a handle rebuilds the line.
class BezierLine : public Engine::Component {
 public:
  Engine::Ref<Engine::LineRenderer> liner;  // its object's own when not set
  // In prefabs: liner, startPoint, startDirection, endPoint, endDirection.
  void VisitFields(Engine::FieldVisitor& v) override;

  const glm::vec3& startPoint() const { return startPoint_; }
  const glm::vec3& startDirection() const { return startDirection_; }
  const glm::vec3& endPoint() const { return endPoint_; }
  const glm::vec3& endDirection() const { return endDirection_; }
  void SetStartPoint(const glm::vec3& v);
  void SetStartDirection(const glm::vec3& v);
  void SetEndPoint(const glm::vec3& v);
  void SetEndDirection(const glm::vec3& v);

  // Puts the renderer's points on the curve now.
  void Rebuild();

  void OnCreate() override;

 private:
  glm::vec3 startPoint_{0};
  glm::vec3 startDirection_{0};
  glm::vec3 endPoint_{0};
  glm::vec3 endDirection_{0};
};

}  // namespace Lumora
