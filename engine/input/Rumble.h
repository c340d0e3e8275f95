#pragma once
#include <memory>

namespace Engine {

// A game-pad's rumble motors: the desktop's stand-in for a phone's vibrator. Without a game-pad
// that can rumble every call does nothing. Only a windowed run looks for game-pads.
class Rumble {
 public:
  // Something that shakes (tests install their own).
  class Device {
   public:
    virtual ~Device() = default;
    virtual bool Connected() = 0;
    // strength 0..1 on both motors for ms milliseconds.
    virtual void Play(float strength, int ms) = 0;
    virtual void Stop() = 0;
  };

  static bool Available();
  static void Play(float strength, int milliseconds);
  static void Stop();
  // Replaces the game-pad lookup; none brings it back.
  static void Install(std::shared_ptr<Device> device);
};

}  // namespace Engine
