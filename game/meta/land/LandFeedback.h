#pragma once
#include <functional>
#include <memory>

#include "engine/assets/AudioClip.h"

namespace Zel {

// The sounds and vibrations of the land screens, through the race's feedback path; tests may
// watch which clips play and which vibrations are asked for.
class LandFeedback {
 public:
  using Clip = std::shared_ptr<Engine::AudioClip>;
  static void Play(const Clip& clip);
  static void Vibrate(int ms);
  static inline std::function<void(const Clip&)> onSound;
  static inline std::function<void(int)> onVibrate;
};

}  // namespace Zel
