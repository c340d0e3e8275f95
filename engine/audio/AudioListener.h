#pragma once

namespace Engine {

// The global listener volume: every audio source follows it except those that ignore it (music).
class AudioListener {
 public:
  static float Volume() { return volume_; }
  // Clamped to 0..1; playing sources change at once.
  static void SetVolume(float volume);
  static bool Paused() { return paused_; }
  static void SetPaused(bool paused);

 private:
  static inline float volume_ = 1.0f;
  static inline bool paused_ = false;
};

}  // namespace Engine
