#include "frame/ui/FitToWidthProjection.h"

#include <cmath>

namespace Lumora {

void FitToWidthProjection::OnCreate() {
  if (!currCamera) currCamera = GetComponent<Engine::Camera>();
  if (!currCamera) SetEnabled(false);
}

void FitToWidthProjection::Apply() {
  if (!currCamera) return;
  Engine::Camera& camera = *currCamera;
  const float t = std::tan(camera.fieldOfView * static_cast<float>(M_PI) / 180.0f);
  // Angles with no finite positive tangent would give a broken view: keep the camera's own.
  if (!std::isfinite(t) || t <= 1e-6f) {
    camera.ResetProjectionMatrix();
    return;
  }
  camera.ResetProjectionMatrix();
  glm::mat4 m = camera.ProjectionMatrix();
  m[0][0] = 1.0f / t;
  m[1][1] = (1.0f / t) * camera.Aspect();
  camera.SetProjectionMatrix(m);
  camera.transparencySortMode = Engine::TransparencySortMode::Orthographic;
}

void FitToWidthProjection::OnLateFrame() {
  Apply();
}

void FitToWidthProjection::OnDisable() {
  // Switched off, the camera goes back to its own projection.
  if (currCamera) currCamera->ResetProjectionMatrix();
}

}  // namespace Lumora
