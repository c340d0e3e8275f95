#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetField.h"
#include "engine/assets/AudioClip.h"
#include "engine/core/Component.h"

namespace Engine {

// Plays clips. The effective gain is volume times the listener volume, or volume alone when
// ignoreListenerVolume is set; one-shots also take their own scale and follow later changes of
// the source's volume and pitch. Sound is not placed in space.
class AudioSource : public Component {
 public:
  std::shared_ptr<AudioClip> clip;  // in prefabs: the clip's asset path
  bool loop = false;
  bool playOnAwake = false;
  bool ignoreListenerVolume = false;
  // Writing these directly takes effect by the end of the frame; the setters act at once.
  float volume = 1.0f;
  float pitch = 1.0f;
  ZEL_FIELDS(Component, clip, loop, playOnAwake, ignoreListenerVolume, volume, pitch)

  const std::shared_ptr<AudioClip>& Clip() const { return clip; }
  void SetClip(std::shared_ptr<AudioClip> c) { clip = std::move(c); }

  float Volume() const { return volume; }
  void SetVolume(float volume);  // clamped to 0..1, applies to what is playing at once
  float Pitch() const { return pitch; }
  void SetPitch(float pitch);
  void SetLoop(bool loop);
  void SetIgnoreListenerVolume(bool ignore);

  // Plays the clip from the start (stops what the main voice played).
  void Play();
  // Plays a clip once alongside whatever plays; none does nothing. The one-shot's pitch is the
  // source's pitch times pitchScale. Returns the one-shot's voice (0 when nothing started).
  uint32_t PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.0f,
                       float pitchScale = 1.0f);
  // Stops one one-shot started by PlayOneShot.
  void StopOneShot(uint32_t voice);
  // One-shots still playing.
  int OneShotCount() const { return static_cast<int>(oneShots_.size()); }
  // A multiplier on every gain of this source that its volume does not show (music ducking).
  float GainScale() const { return gainScale_; }
  void SetGainScale(float scale);
  // Stops the clip and every one-shot.
  void Stop();
  // The main clip (not the one-shots) is playing.
  bool IsPlaying();
  // Anything of this source is playing, one-shots included.
  bool IsAnythingPlaying();
  // Seconds into the main clip.
  float PlaybackTime();
  float EffectiveGain(float scale = 1.0f) const;

  static const std::vector<AudioSource*>& All();
  // Called by the audio system: drops finished one-shot voices.
  static void UpdateAll();
  static void RefreshAllGains();
  static void ReleaseAllVoices();

  ~AudioSource() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnStart() override;
  void OnDestroy() override;

 private:
  void RefreshGains();
  void ApplyPitch();
  void ReleaseVoices();
  uint32_t MainVoice();

  uint32_t main_ = 0;
  struct OneShot {
    uint32_t voice = 0;
    float scale = 1;
    float pitchScale = 1;
  };
  float gainScale_ = 1;
  std::vector<OneShot> oneShots_;
  bool registered_ = false;
};

}  // namespace Engine
