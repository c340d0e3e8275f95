#pragma once
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "frame/Base.h"

namespace Lumora {

// Keeps a camera's horizontal extent the same on every screen shape: taller screens see more
// vertically instead of less sideways. Reapplied every frame, before the camera renders.
class FitToWidthProjection : public Base {
 public:
  Engine::Ref<Engine::Camera> currCamera;  // the own camera when not set
  ZEL_FIELDS(Base, currCamera)

  // Sets the camera's projection now.
  void Apply();

  void OnCreate() override;
  void OnLateFrame() override;
  void OnDisable() override;
};

}  // namespace Lumora
