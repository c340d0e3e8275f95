#pragma once
#include <unordered_map>

#include "engine/audio/AudioBackend.h"

namespace Engine {

// Silent output that still keeps time: a voice plays for its clip's length divided by its pitch
// (of the real seconds given to Update), so playing states behave as with a sound card.
class NullAudioBackend : public AudioBackend {
 public:
  const char* Name() const override { return "null"; }
  uint32_t CreateVoice() override;
  void DestroyVoice(uint32_t voice) override { voices_.erase(voice); }
  void Start(uint32_t voice, const std::shared_ptr<AudioClip>& clip, bool loop, float gain,
             float pitch) override;
  void Stop(uint32_t voice) override;
  void SetGain(uint32_t voice, float gain) override;
  void SetPitch(uint32_t voice, float pitch) override;
  void SetLoop(uint32_t voice, bool loop) override;
  bool IsPlaying(uint32_t voice) override;
  float Position(uint32_t voice) override;
  void Update(float realSeconds) override;
  void SetPaused(bool paused) override { paused_ = paused; }
  bool Audible() const override { return false; }

  float Gain(uint32_t voice) const;

 private:
  struct Voice {
    std::shared_ptr<AudioClip> clip;
    bool playing = false;
    bool loop = false;
    float gain = 1, pitch = 1, position = 0;
  };
  std::unordered_map<uint32_t, Voice> voices_;
  uint32_t next_ = 0;
  bool paused_ = false;
};

}  // namespace Engine
