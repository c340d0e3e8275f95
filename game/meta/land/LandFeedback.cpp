#include "game/meta/land/LandFeedback.h"

#include "game/race/RaceFeedback.h"

namespace Zel {

void LandFeedback::Play(const Clip& clip) {
  if (onSound) onSound(clip);
  if (clip) RaceFeedback::Play(clip);
}

void LandFeedback::Vibrate(int ms) {
  if (onVibrate) onVibrate(ms);
  RaceFeedback::Vibrate(ms);
}

}  // namespace Zel
