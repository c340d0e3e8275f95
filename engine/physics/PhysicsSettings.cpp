/*
 * Puts loaded settings into effect through the static Physics and PhysicsLayers calls.
 */
#include "engine/physics/PhysicsSettings.h"

#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsLayers.h"

namespace Engine {

void PhysicsSettings::Apply() const {
  Physics::SetGravity(gravity);
  // Names go in first because the ignored pairs below look them up.
  for (const Layer& l : layers) PhysicsLayers::SetLayerName(l.index, l.name);
  // Starts b at a because SetLayersCollide writes both directions; pairs ignored by earlier
  // settings are cleared.
  for (int a = 0; a < PhysicsLayers::kCount; ++a)
    for (int b = a; b < PhysicsLayers::kCount; ++b) PhysicsLayers::SetLayersCollide(a, b, true);
  for (const auto& pair : ignoredPairs) {
    int a = pair.size() == 2 ? PhysicsLayers::NameToLayer(pair[0]) : -1;
    int b = pair.size() == 2 ? PhysicsLayers::NameToLayer(pair[1]) : -1;
    if (a < 0 || b < 0) {
      Log::Error("[Physics] An ignored layer pair must name two known layers; skipped");
      continue;
    }
    PhysicsLayers::SetLayersCollide(a, b, false);
  }
}

}  // namespace Engine
