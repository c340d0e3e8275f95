/*
 * Keeps the list of enabled cameras and converts between world, viewport and screen points.
 * OnEnable and OnDisable maintain the list, from which Main picks the screen's view and AllCameras
 * builds the drawing order. The conversions share PixelSize, Aspect and ViewProjection, so a
 * target texture or a custom projection reaches them through those.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Screen.h"
#include "engine/render/RenderTexture.h"

namespace Engine {

namespace {
std::vector<Camera*>& CameraList() {
  // Never freed: components deleted during static destruction still find it.
  static auto* cams = new std::vector<Camera*>();
  return *cams;
}
uint64_t nextSeq = 0;

Ray MainCameraRay(const glm::vec2& p) {
  Camera* c = Camera::Main();
  // With no usable camera the caller gets a default-constructed ray.
  return c ? c->ScreenPointToRay(p) : Ray{};
}
}  // namespace

Camera* Camera::Main() {
  Camera* first = nullptr;
  for (Camera* c : CameraList()) {
    if (!c->IsActiveAndEnabled() || c->IsDestroying()) continue;
    // Returns at once, so a tagged camera wins over untagged ones enabled before it, even when it
    // films into a texture.
    if (c->GetSceneObject()->Tag() == "MainCamera") return c;
    // A camera filming into a texture is not the screen's view.
    if (!first && !c->TargetTexture()) first = c;
  }
  return first;
}

std::vector<Camera*> Camera::AllCameras() {
  std::vector<Camera*> out;
  for (Camera* c : CameraList())
    if (c->IsActiveAndEnabled() && !c->IsDestroying()) out.push_back(c);
  std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) {
    if (a->depth != b->depth) return a->depth < b->depth;
    return a->enableSeq_ < b->enableSeq_;
  });
  return out;
}

Camera::~Camera() {
  // Never left behind in the list, whatever path the object took out of the scene.
  auto& v = CameraList();
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

void Camera::OnEnable() {
  // Re-enabling takes a new number, so the camera then draws after others of equal depth.
  enableSeq_ = ++nextSeq;
  CameraList().push_back(this);
  // The provider looks up the main camera on each call, so it needs no update when cameras come
  // and go.
  Screen::SetRayProvider(&MainCameraRay);
}

void Camera::OnDisable() {
  auto& v = CameraList();
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

glm::ivec2 Camera::PixelSize() const {
  if (targetTexture_) return {targetTexture_->Width(), targetTexture_->Height()};
  return {Screen::Width(), Screen::Height()};
}

float Camera::Aspect() const {
  glm::ivec2 s = PixelSize();
  return s.y > 0 ? static_cast<float>(s.x) / static_cast<float>(s.y) : 1.0f;
}

glm::mat4 Camera::ViewMatrix() const {
  const Transform& t = GetTransform();
  // Scale does not belong in a view: build it from position and rotation only.
  glm::mat4 world = glm::translate(glm::mat4(1), t.Position()) * glm::mat4_cast(t.Rotation());
  // The flip is applied after the inverse: a point 5 units ahead has z = 5 in camera space and
  // becomes -5, as OpenGL's projections expect.
  return glm::scale(glm::mat4(1), glm::vec3(1, 1, -1)) * glm::inverse(world);
}

glm::mat4 Camera::ProjectionMatrix() const {
  if (hasCustomProjection_) return customProjection_;
  const float aspect = Aspect();
  if (orthographic) {
    const float h = orthographicSize, w = orthographicSize * aspect;
    return glm::ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
  }
  return glm::perspective(glm::radians(fieldOfView), aspect, nearClipPlane, farClipPlane);
}

TransparencySortMode Camera::EffectiveSortMode() const {
  if (transparencySortMode != TransparencySortMode::Default) return transparencySortMode;
  return orthographic ? TransparencySortMode::Orthographic : TransparencySortMode::Perspective;
}

Ray Camera::ScreenPointToRay(const glm::vec2& p) const {
  const glm::ivec2 size = PixelSize();
  const glm::vec2 ndc(2.0f * p.x / static_cast<float>(std::max(1, size.x)) - 1.0f,
                      2.0f * p.y / static_cast<float>(std::max(1, size.y)) - 1.0f);
  // Unprojects the pixel at both ends of clip depth and joins the two points, which also works for
  // orthographic and custom projections. In a view 800 wide, x = 600 gives 2 * 600 / 800 - 1 =
  // 0.5. The ray starts on the near plane, not at the camera.
  const glm::mat4 inv = glm::inverse(ViewProjection());
  glm::vec4 n = inv * glm::vec4(ndc, -1.0f, 1.0f);
  glm::vec4 f = inv * glm::vec4(ndc, 1.0f, 1.0f);
  const glm::vec3 nearP = glm::vec3(n) / n.w, farP = glm::vec3(f) / f.w;
  return Ray{nearP, glm::normalize(farP - nearP)};
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
  const glm::vec4 clip = ViewProjection() * glm::vec4(world, 1.0f);
  const float depthAlong = glm::dot(world - GetTransform().Position(), GetTransform().Forward());
  // In perspective, w nears zero for points level with the camera, where the division has no
  // usable result; the view's centre stands in.
  if (std::abs(clip.w) < 1e-12f) return {0.5f, 0.5f, depthAlong};
  const glm::vec3 ndc = glm::vec3(clip) / clip.w;
  return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, depthAlong};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  const glm::vec3 v = WorldToViewportPoint(world);
  const glm::ivec2 size = PixelSize();
  return {v.x * static_cast<float>(size.x), v.y * static_cast<float>(size.y), v.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
  if (orthographic) {
    const glm::ivec2 size = PixelSize();
    const float h = orthographicSize, w = orthographicSize * Aspect();
    const float x = (screen.x / static_cast<float>(std::max(1, size.x)) * 2.0f - 1.0f) * w;
    const float y = (screen.y / static_cast<float>(std::max(1, size.y)) * 2.0f - 1.0f) * h;
    const Transform& t = GetTransform();
    // Rays are parallel here, so x and y become offsets along the camera's axes and do not depend
    // on depth.
    return t.Position() + t.Right() * x + t.Up() * y + t.Forward() * screen.z;
  }
  const Ray r = ScreenPointToRay(glm::vec2(screen));
  // The ray's direction is not the forward axis off-centre: scale so depth along forward is z.
  const glm::vec3 fwd = GetTransform().Forward();
  const float along = glm::dot(r.direction, fwd);
  const glm::vec3 camPos = GetTransform().Position();
  // With along = 0.8 and z = 10 the point lies 12.5 units down the ray, which is 10 units forward.
  return camPos + r.direction * (screen.z / (along > 1e-6f ? along : 1.0f));
}

}  // namespace Engine
