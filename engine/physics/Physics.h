#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ray.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/PhysicsLayers.h"

namespace Engine {

// The physics world as game code sees it. Install() puts it in the engine loop: every fixed step
// (Time::FixedDeltaTime(), 0.02 s) the components' physics-step calls run, then the world step,
// then the trigger and collision calls, then the routines waiting for the physics step.
//
// Trigger calls: OnTriggerEnter / OnTriggerStay / OnTriggerExit(other) go to the enabled
// components on both colliders' objects (and on each side's body object when it differs), with
// the other collider as argument; an exit also comes when either side is disabled (at the next
// step) or destroyed (at once, to the side that stays). OnCollisionEnter(collision) comes when two
// solid colliders first touch. All in a fixed order: same scene, same calls.
//
// Ray casts see colliders and bodies as soon as they are created, changed or removed; objects
// moved through their transforms are seen from the next physics step or frame on (each step
// and frame starts from a fresh view).
// Reach is capped at 10 km; a direction of zero length or a NaN gives no hit and a logged error.
class Physics {
 public:
  static constexpr float kMaxReach = 10000.0f;

  // Adds the physics world to the engine loop (once; calling again does nothing) and applies
  // the settings asset when there is one (see PhysicsSettings.h).
  static void Install();
  // Reads and applies "Configs/PhysicsSettings"; false when it is missing or bad (logged).
  static bool LoadSettings();
  static void Uninstall();
  static bool Installed();
  // Starts the world afresh once every collider, body and joint is gone (the scene cleared), so
  // that the next scene runs exactly as in a fresh process; false, and nothing done, otherwise.
  static bool Restart();

  static glm::vec3 Gravity();
  static void SetGravity(const glm::vec3& g);

  // Nearest hit along the ray within maxDistance, against the layers in mask.
  static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                      float maxDistance = kMaxReach,
                      uint32_t mask = PhysicsLayers::DefaultRaycastMask(),
                      QueryTriggers triggers = QueryTriggers::Ignore);
  static bool Raycast(const glm::vec3& origin, const glm::vec3& direction,
                      float maxDistance = kMaxReach,
                      uint32_t mask = PhysicsLayers::DefaultRaycastMask(),
                      QueryTriggers triggers = QueryTriggers::Ignore);
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kMaxReach,
                      uint32_t mask = PhysicsLayers::DefaultRaycastMask(),
                      QueryTriggers triggers = QueryTriggers::Ignore);
  // Every collider the ray passes through (one hit each, its nearest), nearest first.
  static std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                            float maxDistance = kMaxReach,
                                            uint32_t mask = PhysicsLayers::DefaultRaycastMask(),
                                            QueryTriggers triggers = QueryTriggers::Ignore);
  static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kMaxReach,
                                            uint32_t mask = PhysicsLayers::DefaultRaycastMask(),
                                            QueryTriggers triggers = QueryTriggers::Ignore);
  // The ray from the main camera through a screen point (pixels, origin bottom left).
  static Ray ScreenPointToRay(const glm::vec2& screenPoint);
  static bool RaycastFromScreen(const glm::vec2& screenPoint, RaycastHit& hit,
                                float maxDistance = kMaxReach,
                                uint32_t mask = PhysicsLayers::DefaultRaycastMask(),
                                QueryTriggers triggers = QueryTriggers::Ignore);
  static std::vector<RaycastHit> RaycastAllFromScreen(
      const glm::vec2& screenPoint, float maxDistance = kMaxReach,
      uint32_t mask = PhysicsLayers::DefaultRaycastMask(),
      QueryTriggers triggers = QueryTriggers::Ignore);

  // A hash of every body's pose and velocity (determinism checks).
  static uint64_t StateHash();
  // Number of bodies and colliders in the world (diagnostics, tests).
  static size_t BodyCount();
  static size_t ColliderCount();
};

// Registers the physics components with the component registry (prefabs, cloning).
void RegisterPhysicsComponents();

}  // namespace Engine
