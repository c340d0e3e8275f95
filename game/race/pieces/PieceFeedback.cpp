/*
 * Gates sound and vibration on the runner: a null runner or a bot gets neither, and a time of 0 or
 * less plays the clip alone.
 */
#include "game/race/pieces/PieceFeedback.h"

#include "game/race/Player.h"
#include "game/race/RaceFeedback.h"

namespace Zel {

bool PieceFeedback::IsPlayersRunner(const Player* runner) {
  return runner && !runner->IsBot();
}

void PieceFeedback::ForPlayer(const Player* runner, const std::shared_ptr<Engine::AudioClip>& clip,
                              int ms) {
  if (!IsPlayersRunner(runner)) return;
  RaceFeedback::Play(clip);
  if (ms > 0) RaceFeedback::Vibrate(ms);
}

}  // namespace Zel
