/*
 * Passes contacts on to the race observer. In Runner mode the probe reports the watched runner and
 * the collider it met; otherwise it reports itself and the runner that touched it. Contacts are
 * dropped once the observer is gone.
 */
#include "game/race/stats/PieceProbe.h"

#include "engine/physics/Collision.h"
#include "game/race/RunnerContact.h"
#include "game/race/stats/RaceObserver.h"

namespace Zel {

void PieceProbe::OnTriggerEnter(Engine::Collider* other) {
  if (target == Target::Runner) {
    // A watched object that is no Player, or is gone, gives null here and reports nothing.
    auto* runner = dynamic_cast<Player*>(watched.Get());
    if (RaceObserver* o = observer.Get(); o && runner) o->RunnerTouched(runner, other);
    return;
  }
  if (Player* runner = RunnerOf(other))
    if (RaceObserver* o = observer.Get()) o->Touched(*this, runner);
}

void PieceProbe::OnCollisionEnter(const Engine::Collision& collision) {
  // Only solid pieces act on collisions: obstacles, and effectors that are not triggers.
  if (target != Target::Piece || (kind != PieceKind::Obstacle && kind != PieceKind::Effector))
    return;
  if (Player* runner = RunnerOf(collision.collider))
    if (RaceObserver* o = observer.Get()) o->Touched(*this, runner);
}

}  // namespace Zel
