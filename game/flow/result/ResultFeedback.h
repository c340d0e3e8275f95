#pragma once
#include <functional>
#include <memory>

#include "engine/assets/AudioClip.h"

namespace Zel {

// The sounds and vibrations of the result screens, through the race's feedback path; a listener
// may watch which clips play.
class ResultFeedback {
 public:
  using Clip = std::shared_ptr<Engine::AudioClip>;
  static void Play(const Clip& clip);
  static void Vibrate(int ms);
  static inline std::function<void(const Clip&)> onSound;
};

}  // namespace Zel
