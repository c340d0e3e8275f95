#pragma once
#include <cstdint>
#include <memory>

#include "engine/assets/AudioClip.h"

namespace Engine {

// Where sound goes: OpenAL (a sound card or a loopback device) or nowhere. A voice plays one
// clip at a time; gains arrive already multiplied by the listener volume where that applies.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual const char* Name() const = 0;
  virtual uint32_t CreateVoice() = 0;
  virtual void DestroyVoice(uint32_t voice) = 0;
  virtual void Start(uint32_t voice, const std::shared_ptr<AudioClip>& clip, bool loop, float gain,
                     float pitch) = 0;
  virtual void Stop(uint32_t voice) = 0;
  virtual void SetGain(uint32_t voice, float gain) = 0;
  virtual void SetPitch(uint32_t voice, float pitch) = 0;
  virtual void SetLoop(uint32_t voice, bool loop) = 0;
  virtual bool IsPlaying(uint32_t voice) = 0;
  // Seconds into the clip.
  virtual float Position(uint32_t voice) = 0;
  // Once per frame with the real seconds that passed.
  virtual void Update(float realSeconds) = 0;
  virtual void SetPaused(bool paused) = 0;
  // False for an output that plays nothing: clips then need no decoded samples.
  virtual bool Audible() const { return true; }
};

}  // namespace Engine
