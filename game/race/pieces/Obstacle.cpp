/*
 * Plays a random contact clip on each collision, whatever hit it; an empty clip table ends the
 * call before an index is drawn.
 */
#include "game/race/pieces/Obstacle.h"

#include "game/race/RaceRandom.h"
#include "game/data/factory/Factory.h"
#include "game/race/RaceFeedback.h"

namespace Zel {

void Obstacle::OnCollisionEnter(const Engine::Collision&) {
  const auto& contacts = Factory::Sounds().contacts;
  if (contacts.empty()) return;
  int pick = RaceRandom::Get().Int(0, static_cast<int>(contacts.size()));
  RaceFeedback::Play(contacts[pick]);
}

}  // namespace Zel
