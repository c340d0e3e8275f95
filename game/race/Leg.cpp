/*
 * Makes a foot step by leaving its target still in the world while the body moves on, then sending
 * it to the limit on the side of travel once it falls outside the rear-to-front span. OnFrame
 * picks the target first, then moves lookAtTarget there, blending during a step and exactly
 * otherwise. The ground ray comes last and adjusts only the height and the visual end.
 */
#include "game/race/Leg.h"

#include <algorithm>

#include <glm/gtx/norm.hpp>

#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/render/PictureWork.h"
#include "game/race/RaceRandom.h"

namespace Zel {

namespace {
glm::vec3 WorldOf(const Engine::Ref<Engine::SceneObject>& o) {
  return o ? o->GetTransform().Position() : glm::vec3(0);
}
}  // namespace

bool Leg::DrawsPictures() {
  return Engine::PictureWork::Wanted();
}

void Leg::ChangeState(StateMode newState) {
  state = newState;
  if (newState == StateMode::TPos) lerpingTarget = true;
  // An initialOffset of 0 starts the foot at the rear limit and 1 at the front, so legs with
  // different offsets start out of step.
  if (newState == StateMode::Targeting)
    target = glm::mix(WorldOf(rearTarget), WorldOf(frontTarget), initialOffset);
}

glm::vec3 Leg::FinalTargetPos() const {
  return GetTransform().Position().z >= lastPosZ ? WorldOf(frontTarget) : WorldOf(rearTarget);
}

void Leg::OnStart() {
  ResetTargetSpeed = resetTargetSpeed;
  state = StateMode::TPos;
  lerpingTarget = true;
  lastPosZ = GetTransform().Position().z;
}

void Leg::OnFrame() {
  if (state == StateMode::Targeting) {
    if (target.z < WorldOf(rearTarget).z || target.z > WorldOf(frontTarget).z) {
      // The base speed stays in resetTargetSpeed; a base of 10 gives this step a speed between 6
      // and 12.
      ResetTargetSpeed = resetTargetSpeed * RaceRandom::Get().Float(0.6f, 1.2f);
      lerpingTarget = true;
      target = FinalTargetPos();
    } else if (lerpingTarget) {
      target = FinalTargetPos();
    }
  } else {
    target = WorldOf(defaultTarget);
  }

  if (lookAtTarget) {
    Engine::Transform& foot = lookAtTarget->GetTransform();
    if (lerpingTarget) {
      float t = std::clamp(Engine::Time::DeltaTime() * ResetTargetSpeed, 0.0f, 1.0f);
      foot.SetPosition(glm::mix(foot.Position(), target, t));
      glm::vec3 p = foot.Position();
      // Height is left out of the distance because the planting below rewrites it, which could
      // otherwise keep a step from ending.
      if (glm::distance(p, glm::vec3(target.x, p.y, target.z)) < 0.05f) lerpingTarget = false;
    } else {
      foot.SetPosition(target);
    }

    // Planting the foot on the ground only shapes the picture (the step rhythm above does not
    // depend on it): without a renderer that draws, the ray is not worth casting.
    if (state != StateMode::TPos && DrawsPictures()) {
      glm::vec3 from = foot.Position() + glm::vec3(0, rayLength * 0.5f, 0);
      Engine::RaycastHit hit;
      if (Engine::Physics::Raycast(from, {0, -1, 0}, hit, rayLength, layerMask.value)) {
        glm::vec3 p = foot.Position();
        foot.SetPosition({p.x, hit.point.y + offsetY, p.z});
        if (visualEnd) {
          // On flat ground this gives +z. A normal along x gives almost no length, and normalizing
          // that would be undefined.
          glm::vec3 along = glm::cross(glm::vec3(1, 0, 0), hit.normal);
          if (glm::length2(along) > 1e-8f) {
            Engine::Transform& v = visualEnd->GetTransform();
            v.LookAt(v.Position() + glm::normalize(along), hit.normal);
          }
        }
      }
    }
  }
  // Stored last, so that FinalTargetPos compares against the previous frame's position.
  lastPosZ = GetTransform().Position().z;
}

}  // namespace Zel
