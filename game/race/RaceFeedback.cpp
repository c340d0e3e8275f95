#include "game/race/RaceFeedback.h"

#include "frame/AudioManager.h"

namespace Zel {

void RaceFeedback::Play(const std::shared_ptr<Engine::AudioClip>& clip) {
  if (clip) Lumora::AudioManager::PlaySound(clip);
}

void RaceFeedback::Vibrate(int ms) {
  if (ms <= 0) return;
  lastVibration = ms;
  ++vibrationCount;
  if (vibrationHandler) vibrationHandler(ms);
}

}  // namespace Zel
