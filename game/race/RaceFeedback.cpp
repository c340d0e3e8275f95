#include "game/race/RaceFeedback.h"

#include "frame/AudioManager.h"
#include "frame/Vibration.h"

namespace Zel {

void RaceFeedback::Play(const std::shared_ptr<Engine::AudioClip>& clip) {
  if (clip) Lumora::AudioManager::PlaySound(clip);
}

void RaceFeedback::Vibrate(int ms) {
  if (ms <= 0) return;
  lastVibration = ms;
  ++vibrationCount;
  if (vibrationHandler)
    vibrationHandler(ms);
  else
    Lumora::Vibration::Vibrate(ms);
}

}  // namespace Zel
