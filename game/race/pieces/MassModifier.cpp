/*
 * Divides the body's mass by factor on entry and multiplies it back on exit: with 0.5, a mass of 2
 * becomes 4, then 2 again.
 */
#include "game/race/pieces/MassModifier.h"

#include "engine/physics/Rigidbody.h"
#include "game/race/RunnerContact.h"

namespace Zel {

void MassModifier::OnTriggerEnter(Engine::Collider* other) {
  if (!RunnerOf(other)) return;
  if (Engine::Rigidbody* body = other->AttachedRigidbody()) body->SetMass(body->Mass() / factor);
}

void MassModifier::OnTriggerExit(Engine::Collider* other) {
  if (!RunnerOf(other)) return;
  if (Engine::Rigidbody* body = other->AttachedRigidbody()) body->SetMass(body->Mass() * factor);
}

}  // namespace Zel
