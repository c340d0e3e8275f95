#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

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
  // An effect once. The mix (Configs/AudioMix) varies a quick repeat's pitch by a few percent,
  // climbs through a streak for the clips it names, keeps to its voice limit by priority and
  // ducks the music under the clips it names.
  static void PlaySound(const std::shared_ptr<Engine::AudioClip>& soundClip, float pitch = 1);
  // The music's current ducking gain (1: not ducked).
  static float MusicDuck() { return duckGain; }

  static float MusicVolume();
  static void SetMusicVolume(float v);
  static float MusicVolumeFactor();
  static void SetMusicVolumeFactor(float f);
  static float SoundVolume();
  static void SetSoundVolume(float v);
  static int LastRandomIndex();
  static void SetLastRandomIndex(int i);

  void OnCreate() override;
  void OnLateFrame() override;
  void OnDestroy() override;

 private:
  static int TrackCount();
  static void Play(int position, float volume, float fadeInTime, float fadeOutTime);
  static void ApplyMusicVolume();
  // Makes room for an effect of this priority; false when every voice is more important.
  static bool TakeVoice(int priority);
  static float EffectPitch(const std::string& clip);

  struct EffectVoice {
    uint32_t voice = 0;
    int priority = 0;
    double started = 0;
  };
  static inline std::vector<EffectVoice> effectVoices;
  static inline std::unordered_map<std::string, double> lastPlayed;
  static inline std::unordered_map<std::string, int> streak;
  static inline double duckUntil = -1;
  static inline float duckGain = 1;
  static Engine::Routine FadeIn(Engine::Ref<Engine::AudioSource> source, float fadeInTime);
  static Engine::Routine FadeOut(Engine::Ref<Engine::AudioSource> source, float fadeOutTime);
};

}  // namespace Lumora
