#pragma once
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ray.h"

namespace Engine {

class RenderTexture;

// How transparent objects are ordered back to front: by distance to the camera (perspective) or
// by depth along the camera's forward axis (orthographic); Default follows the projection.
enum class TransparencySortMode { Default = 0, Perspective = 1, Orthographic = 2 };

// A view into the scene. The main camera is the first enabled camera tagged "MainCamera", else
// the first enabled camera without a target texture. Screen points are pixels of the game view,
// origin bottom left.
// Our world is left-handed (+x right, +y up, +z forward); the view matrix flips z for OpenGL.
class Camera : public Component {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the view's height in world units
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  glm::vec4 backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
  bool clearColor = true;  // false: keep what cameras before drew, clear depth only
  TransparencySortMode transparencySortMode = TransparencySortMode::Default;
  int depth = 0;         // cameras draw in ascending depth
  int cullingMask = -1;  // layers drawn (bit per layer)
  ZEL_FIELDS(Component, fieldOfView, orthographic, orthographicSize, nearClipPlane, farClipPlane,
             backgroundColor, clearColor, transparencySortMode, depth, cullingMask)

  static Camera* Main();
  // Enabled cameras in drawing order (ascending depth, then enabling order).
  static std::vector<Camera*> AllCameras();

  // Pixels this camera renders to: the target texture's size, else the game view.
  glm::ivec2 PixelSize() const;
  float Aspect() const;
  glm::mat4 ViewMatrix() const;
  // From the fields, unless a projection was set from outside.
  glm::mat4 ProjectionMatrix() const;
  // A projection set from outside (view shapes the fields cannot express); reset goes back to
  // the fields.
  void SetProjectionMatrix(const glm::mat4& m) {
    customProjection_ = m;
    hasCustomProjection_ = true;
  }
  void ResetProjectionMatrix() { hasCustomProjection_ = false; }
  bool HasCustomProjection() const { return hasCustomProjection_; }
  glm::mat4 ViewProjection() const { return ProjectionMatrix() * ViewMatrix(); }

  Ray ScreenPointToRay(const glm::vec2& screenPoint) const;
  // x, y: pixels (origin bottom left); z: world distance in front of the camera.
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  // The inverse: z is the distance in front of the camera.
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
  // Viewport points run 0..1 over the view.
  glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;

  // Renders into a texture instead of the screen (none: the screen).
  void SetTargetTexture(std::shared_ptr<RenderTexture> t) { targetTexture_ = std::move(t); }
  const std::shared_ptr<RenderTexture>& TargetTexture() const { return targetTexture_; }

  TransparencySortMode EffectiveSortMode() const;

  ~Camera() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::shared_ptr<RenderTexture> targetTexture_;
  glm::mat4 customProjection_{1};
  bool hasCustomProjection_ = false;
  uint64_t enableSeq_ = 0;
};

}  // namespace Engine
