#pragma once
#include <memory>

#include "engine/assets/AudioClip.h"

namespace Zel {

// Sound effects and vibration of the race, in one place.
class RaceFeedback {
 public:
  // A one-shot sound through the audio manager, at pitch 1.
  static void Play(const std::shared_ptr<Engine::AudioClip>& clip);
  // A vibration of ms milliseconds through the device's vibration service (or the installed
  // handler instead); the last request is kept so the race's feedback can be checked.
  static void Vibrate(int ms);
  static inline void (*vibrationHandler)(int ms) = nullptr;
  static inline int lastVibration = 0;
  static inline int vibrationCount = 0;
};

}  // namespace Zel
