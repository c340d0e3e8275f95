/*
 * Keeps a smoothed copy of the runner's velocity in the physics step and places the camera from it
 * in the late frame. Each late frame copies one set-up from the config into currentProperties,
 * chosen by the runner's progress, then works out position, rotation and field of view. Apply
 * alone writes to the main camera, so shake never feeds back into the stored view.
 */
#include "game/race/PlayerCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/PictureWork.h"
#include "game/data/Config.h"
#include "game/race/Playground.h"
#include "game/race/feel/RaceFeel.h"

namespace Zel {

float PlayerCamera::LerpAngle(float from, float to, float t) {
  // The result is not wrapped to a range: from 350 to 10 the raw delta of -340 becomes 20, and
  // half way gives 360.
  float delta = std::fmod(to - from, 360.0f);
  if (delta > 180) delta -= 360;
  if (delta < -180) delta += 360;
  return from + delta * std::clamp(t, 0.0f, 1.0f);
}

void PlayerCamera::OnStart() {
  if (Engine::Camera* cam = Engine::Camera::Main()) {
    fov = cam->fieldOfView;
    position = cam->GetTransform().Position();
    rotation = cam->GetTransform().EulerAngles();
  }
}

void PlayerCamera::OnPhysicsStep() {
  Player* p = Playground::player.Get();
  if (!p) return;
  glm::vec3 v = p->CurrentVelocity();
  float dt = Engine::Time::FixedDeltaTime();
  // The blend speeds are those of the set-up the last late frame chose. At a speed of 5 and a step
  // of 0.02, each axis closes a tenth of the gap.
  const glm::vec4& b = currentProperties.blendSpeed;
  for (int a = 0; a < 3; ++a)
    velocity[a] = glm::mix(velocity[a], v[a], std::clamp(dt * b[a], 0.0f, 1.0f));
}

void PlayerCamera::PlaceByVelocity(const glm::vec3& runnerPosition,
                                   const glm::vec3& runnerVelocity) {
  const auto& states = Config::StaticData().cameraStates;
  // currentProperties is a fresh copy each frame, so the addition does not build up: forward speed
  // 20 with a speedFovFactor of 0.5 widens the view by 10.
  currentProperties.fov += std::max(0.0f, runnerVelocity.z) * states.speedFovFactor;
  rotation =
      currentProperties.rotation + glm::vec3(0, velocity.z * states.speedRotationFactor.y, 0);
  // Subtracting the smoothed velocity lets the camera trail: a z speed of 20 with a factor of 0.1
  // puts it 2 further back.
  position = runnerPosition + currentProperties.position - velocity * states.speedPositionFactor;
}

void PlayerCamera::PlaceByBlending(const glm::vec3& runnerPosition) {
  if (currentProperties.followPlayer) currentProperties.position += runnerPosition;
  float dt = Engine::Time::UnscaledDeltaTime();
  glm::vec3 t = glm::vec3(currentProperties.blendSpeed) * dt;
  float T = static_cast<float>(Engine::Time::TimeSinceStart());
  const glm::vec4& n = currentProperties.noise;
  glm::vec3 s = glm::vec3(std::sin(T * n.x), std::cos(T * n.y), std::sin(T * n.z)) * n.z;
  for (int a = 0; a < 3; ++a) {
    float ta = std::clamp(t[a], 0.0f, 1.0f);
    position[a] = glm::mix(position[a], currentProperties.position[a] + s[a], ta);
    rotation[a] = LerpAngle(rotation[a], currentProperties.rotation[a] + s[a], t[a]);
  }
}

void PlayerCamera::OnLateFrame() {
  Player* p = Playground::player.Get();
  // The camera and the feel riding on it are only seen: nothing in the race reads them.
  if (!p || !Engine::PictureWork::Wanted()) return;
  // The race's feel (squash, holds, shake, speed lines) rides along with the camera.
  const RaceFeel* feel = GetComponent<RaceFeel>();
  if (!feel) feel = GetSceneObject()->AddComponent<RaceFeel>();
  // Returning early leaves fov and position untouched, so the view resumes from where it was held.
  if (feel && feel->Frozen()) {
    // A big moment: the picture holds where it is, a little closer in, for a few frames.
    Apply(fov - 3, position + feel->ShakeOffset());
    return;
  }
  const auto& states = Config::StaticData().cameraStates;
  glm::vec3 at = p->GetTransform().Position();
  // Tested before LevelEndEntered, because that flag can still be set on a finished runner and
  // would pick the wrong set-up.
  if (p->State == Player::StateMode::Finished) {
    currentProperties = states.finished;
    PlaceByBlending(at);
  } else if (p->LevelEndEntered) {
    currentProperties = states.finishing;
    PlaceByBlending(at);
  } else {
    currentProperties = states.playing;
    PlaceByVelocity(at, p->CurrentVelocity());
  }
  fov = glm::mix(
      fov, currentProperties.fov,
      std::clamp(Engine::Time::UnscaledDeltaTime() * currentProperties.blendSpeed.w, 0.0f, 1.0f));
  Apply(fov, feel ? position + feel->ShakeOffset() : position);
}

void PlayerCamera::Apply(float shownFov, const glm::vec3& shownPosition) {
  if (Engine::Camera* cam = Engine::Camera::Main()) {
    cam->fieldOfView = shownFov;
    cam->GetTransform().SetPosition(shownPosition);
    cam->GetTransform().SetEulerAngles(rotation);
  }
}

}  // namespace Zel
