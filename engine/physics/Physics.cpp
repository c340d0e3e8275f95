/*
 * Forwards the static physics calls to the single PhysicsWorld, which holds the gravity and the
 * installed flag used here. Ray casts funnel into the world's Raycast and RaycastAll: screen
 * points first become rays, rays are split into origin and direction, and the trigger choice
 * becomes a bool. Install links the world to the engine loop and reads the settings asset, whose
 * Apply comes back through SetGravity. A reset hook restarts the world on a scene-depth reset.
 */
#include "engine/physics/Physics.h"

#include "engine/assets/AssetStore.h"
#include "engine/assets/AssetLoaders.h"
#include "engine/core/EngineLoop.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessReset.h"
#include "engine/core/Screen.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace Engine {

using detail::PhysicsWorld;

void Physics::Install() {
  PhysicsWorld& w = PhysicsWorld::Get();
  EngineLoop::Get().AddSubsystem(&w);
  // The flag is set whatever LoadSettings returns, so a missing or bad asset does not stop the
  // install and is not read again by a later Install. Uninstall clears the flag, and the next
  // Install then reads the settings anew.
  if (!w.installed) LoadSettings();
  w.installed = true;
}

bool Physics::LoadSettings() {
  auto asset = AssetStore::Load<JsonAsset>(PhysicsSettings::kAssetPath);
  if (!asset) return false;
  try {
    // The JSON is converted in full before Apply starts, so a value of the wrong type throws here
    // with gravity and layers still as they were.
    asset->value.get<PhysicsSettings>().Apply();
    return true;
  } catch (const std::exception& e) {
    Log::ErrorF("[Physics] Bad {}: {}", PhysicsSettings::kAssetPath, e.what());
    return false;
  }
}

void Physics::Uninstall() {
  PhysicsWorld& w = PhysicsWorld::Get();
  EngineLoop::Get().RemoveSubsystem(&w);
  w.installed = false;
}

bool Physics::Restart() {
  return PhysicsWorld::Get().Restart();
}

bool Physics::Installed() {
  return PhysicsWorld::Get().installed;
}

glm::vec3 Physics::Gravity() {
  return PhysicsWorld::Get().gravity;
}

void Physics::SetGravity(const glm::vec3& g) {
  // Refusing bad values here keeps the last good gravity, also when the new one comes from
  // PhysicsSettings::Apply.
  if (!detail::Finite(g)) {
    Log::Error("[Physics] Gravity is not a number; kept");
    return;
  }
  PhysicsWorld::Get().gravity = g;
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                      float maxDistance, uint32_t mask, QueryTriggers triggers) {
  return PhysicsWorld::Get().Raycast(origin, direction, maxDistance, mask,
                                     triggers == QueryTriggers::Collide, &hit);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      uint32_t mask, QueryTriggers triggers) {
  // Passing null instead of a hit record asks the world only for the yes or no.
  return PhysicsWorld::Get().Raycast(origin, direction, maxDistance, mask,
                                     triggers == QueryTriggers::Collide, nullptr);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t mask,
                      QueryTriggers triggers) {
  return Raycast(ray.origin, ray.direction, hit, maxDistance, mask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                            float maxDistance, uint32_t mask,
                                            QueryTriggers triggers) {
  return PhysicsWorld::Get().RaycastAll(origin, direction, maxDistance, mask,
                                        triggers == QueryTriggers::Collide);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, uint32_t mask,
                                            QueryTriggers triggers) {
  return RaycastAll(ray.origin, ray.direction, maxDistance, mask, triggers);
}

Ray Physics::ScreenPointToRay(const glm::vec2& screenPoint) {
  return Screen::PointToRay(screenPoint);
}

bool Physics::RaycastFromScreen(const glm::vec2& screenPoint, RaycastHit& hit, float maxDistance,
                                uint32_t mask, QueryTriggers triggers) {
  return Raycast(ScreenPointToRay(screenPoint), hit, maxDistance, mask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAllFromScreen(const glm::vec2& screenPoint,
                                                      float maxDistance, uint32_t mask,
                                                      QueryTriggers triggers) {
  return RaycastAll(ScreenPointToRay(screenPoint), maxDistance, mask, triggers);
}

uint64_t Physics::StateHash() {
  return PhysicsWorld::Get().StateHash();
}
size_t Physics::BodyCount() {
  return PhysicsWorld::Get().BodyCount();
}
size_t Physics::ColliderCount() {
  return PhysicsWorld::Get().ColliderCount();
}

namespace {
// A fresh world (Bullet's trees keep the order of past scenes) with the default gravity;
// an installed world stays installed.
void ResetPhysics() {
  // Restart refuses while colliders, bodies or joints remain; gravity goes back to the default in
  // either case.
  if (!Physics::Restart())
    Log::Error("[Physics] The world kept objects of the last scene: not restarted");
  Physics::SetGravity({0, -9.81f, 0});
}
// Nothing else here calls ResetPhysics; this object hands it to the reset machinery when static
// initialisation constructs it.
const Engine::ResetHook resetHook(Engine::ProcessReset::Layer::Engine,
                                  Engine::ProcessReset::Depth::Scene, "physics", ResetPhysics);
}  // namespace

}  // namespace Engine
