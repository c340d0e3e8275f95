#pragma once
#include <memory>

#include "engine/assets/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Routine.h"
#include "frame/Base.h"

namespace Lumora {

// Background music with cross-fades and one-shot sound effects, with the player's volume
// settings. Tracks are the clips of the "Musics" content folder in id order. All static; the
// hidden "AudioManager" object carries the sources and runs the fades.
class AudioManager : public Base {
 public:
  struct MusicSource {
    float targetVolume = 1;
    Engine::Ref<Engine::AudioSource> source;
  };
  static constexpr const char* kMusicFolder = "Musics";

  static Engine::Ref<AudioManager> instance;
  static Engine::Ref<Engine::AudioSource> soundSource;
  static MusicSource currentSource;

  // The start-up hook: creates the service object.
  static void OnInitialize();

  static void PlayMusic(int index, float volume = 1, float fadeInTime = 1, float fadeOutTime = 1);
  // A random track of [fromIndex, toIndex], never the previous random pick (also across runs).
  static void PlayRandom(int fromIndex, int toIndex, float volume = 0.2f, float fadeInTime = 1,
                         float fadeOutTime = 1);
  static void PlaySound(const std::shared_ptr<Engine::AudioClip>& soundClip, float pitch = 1);

  static float MusicVolume();
  static void SetMusicVolume(float v);
  static float MusicVolumeFactor();
  static void SetMusicVolumeFactor(float f);
  static float SoundVolume();
  static void SetSoundVolume(float v);
  static int LastRandomIndex();
  static void SetLastRandomIndex(int i);

  void OnCreate() override;
  void OnDestroy() override;

 private:
  static int TrackCount();
  static void Play(int position, float volume, float fadeInTime, float fadeOutTime);
  static void ApplyMusicVolume();
  static Engine::Routine FadeIn(Engine::Ref<Engine::AudioSource> source, float fadeInTime);
  static Engine::Routine FadeOut(Engine::Ref<Engine::AudioSource> source, float fadeOutTime);
};

}  // namespace Lumora
