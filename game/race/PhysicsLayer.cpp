/*
 * Each call looks its layer up again by name, so the strings here must match the names in the
 * engine's layer table.
 */
#include "game/race/PhysicsLayer.h"

#include "engine/physics/PhysicsLayers.h"

namespace Zel {

int PhysicsLayer::Default() {
  return Engine::PhysicsLayers::NameToLayer("Default");
}
int PhysicsLayer::Player() {
  return Engine::PhysicsLayers::NameToLayer("Player");
}
int PhysicsLayer::Floor() {
  return Engine::PhysicsLayers::NameToLayer("Floor");
}
int PhysicsLayer::Gem() {
  return Engine::PhysicsLayers::NameToLayer("Gem");
}
int PhysicsLayer::Key() {
  return Engine::PhysicsLayers::NameToLayer("Key");
}

}  // namespace Zel
