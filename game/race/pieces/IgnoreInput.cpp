/*
 * Switches a runner's IgnoreInput flag on at entry and off at exit; colliders of no runner do
 * nothing.
 */
#include "game/race/pieces/IgnoreInput.h"

#include "game/race/RunnerContact.h"

namespace Zel {

void IgnoreInput::OnTriggerEnter(Engine::Collider* other) {
  if (Player* runner = RunnerOf(other)) runner->IgnoreInput = true;
}

void IgnoreInput::OnTriggerExit(Engine::Collider* other) {
  if (Player* runner = RunnerOf(other)) runner->IgnoreInput = false;
}

}  // namespace Zel
