#include "game/flow/result/ResultFeedback.h"

#include "game/race/RaceFeedback.h"

namespace Zel {

void ResultFeedback::Play(const Clip& clip) {
  if (onSound) onSound(clip);
  RaceFeedback::Play(clip);
}

void ResultFeedback::Vibrate(int ms) {
  RaceFeedback::Vibrate(ms);
}

}  // namespace Zel
