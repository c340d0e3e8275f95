/*
 * Plays one looping music track at a time, cross-fading on a change, and one-shot effects through
 * a shared source. Play starts a fade-out routine on the old source and a fade-in on a new one,
 * and currentSource tells the routines which source is the live one. PlaySound first wins a voice,
 * then picks a pitch, and may extend duckUntil, which OnLateFrame turns into a gain on the music
 * each frame. Volumes and the last random pick live in the key-value store; the rest is static
 * state that OnDestroy resets in part.
 */
#include "frame/AudioManager.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/AssetStore.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/device/KeyValueStore.h"
#include "engine/util/Random.h"
#include "frame/AudioMix.h"
#include "frame/ResourceEx.h"

namespace Lumora {

Engine::Ref<AudioManager> AudioManager::instance;
Engine::Ref<Engine::AudioSource> AudioManager::soundSource;
AudioManager::MusicSource AudioManager::currentSource;

namespace {
Engine::KeyValueStore& Prefs() {
  return Engine::KeyValueStore::Main();
}
constexpr const char* kMusicVolume = "AudioManager.MusicVolume";
constexpr const char* kMusicVolumeFactor = "AudioManager.MusicVolumeFactor";
constexpr const char* kSoundVolume = "AudioManager.SoundVolume";
constexpr const char* kLastRandomIndex = "AudioManager.LastRandomIndex";

// The track's own volume scaled by both stored settings: a track at 0.2 with the defaults 1 and
// 0.5 aims at 0.1.
float Target() {
  return AudioManager::currentSource.targetVolume * AudioManager::MusicVolume() *
         AudioManager::MusicVolumeFactor();
}
}  // namespace

float AudioManager::MusicVolume() {
  return Prefs().GetFloat(kMusicVolume, 1);
}
float AudioManager::MusicVolumeFactor() {
  return Prefs().GetFloat(kMusicVolumeFactor, 0.5f);
}
float AudioManager::SoundVolume() {
  return Prefs().GetFloat(kSoundVolume, 1);
}
// -1 stands for no pick yet; it equals no track position, so the first draw excludes nothing.
int AudioManager::LastRandomIndex() {
  return Prefs().GetInt(kLastRandomIndex, -1);
}

void AudioManager::SetMusicVolume(float v) {
  Prefs().SetFloat(kMusicVolume, v);
  ApplyMusicVolume();
}

void AudioManager::SetMusicVolumeFactor(float f) {
  Prefs().SetFloat(kMusicVolumeFactor, f);
  ApplyMusicVolume();
}

// Goes to the listener, which music sources ignore, so this setting leaves the music alone.
void AudioManager::SetSoundVolume(float v) {
  Prefs().SetFloat(kSoundVolume, v);
  Engine::AudioListener::SetVolume(v);
}

void AudioManager::SetLastRandomIndex(int i) {
  Prefs().SetInt(kLastRandomIndex, i);
}

// Sets the new level at once, even during a fade-in; the routine reads Target() again each frame
// and carries on from there.
void AudioManager::ApplyMusicVolume() {
  if (currentSource.source) currentSource.source->SetVolume(Target());
}

// Does nothing when the service exists. Play uses instance directly after this call, so it relies
// on OnCreate having run within AddComponent.
void AudioManager::OnInitialize() {
  if (instance) return;
  Engine::SceneObject* o = Engine::SceneObject::Create("AudioManager");
  o->SetHidden(true);
  o->SetKeepAcrossLoads(true);
  o->AddComponent<AudioManager>();
}

void AudioManager::OnCreate() {
  instance = this;
  Engine::AudioListener::SetVolume(SoundVolume());
  soundSource = GetSceneObject()->AddComponent<Engine::AudioSource>();
}

void AudioManager::OnDestroy() {
  // Only the registered instance clears the shared state; destroying another one must not cut off
  // the live service.
  if (instance.Get() == this) {
    instance = nullptr;
    currentSource = MusicSource{};
    effectVoices.clear();
    lastPlayed.clear();
    streak.clear();
    duckUntil = -1;
    duckGain = 1;
  }
}

void AudioManager::OnLateFrame() {
  // The music steps back while a jingle plays and comes back after it, on unscaled time so a
  // paused game still recovers.
  const AudioMix& mix = AudioMix::Instance();
  const bool ducked = Engine::Time::UnscaledTime() < duckUntil;
  const float target = ducked ? std::clamp(mix.duckLevel, 0.0f, 1.0f) : 1.0f;
  const float span = ducked ? mix.duckAttack : mix.duckRelease;
  // The span times a full swing of 1, so ducking from 1 to 0.35 with an attack of 0.08 takes about
  // 0.052 seconds. A span of zero or less jumps straight to the target.
  const float step = span > 0 ? Engine::Time::UnscaledDeltaTime() / span : 1.0f;
  if (duckGain < target)
    duckGain = std::min(target, duckGain + step);
  else
    duckGain = std::max(target, duckGain - step);
  if (currentSource.source && currentSource.source->GainScale() != duckGain)
    currentSource.source->SetGainScale(duckGain);
}

int AudioManager::TrackCount() {
  return static_cast<int>(ResourceEx::LoadAll(kMusicFolder, false).size());
}

void AudioManager::PlayMusic(int index, float volume, float fadeInTime, float fadeOutTime) {
  // With 5 tracks, index -1 gives (-1 + 5) % 5 = 4, the last track, and index 7 gives 2. An empty
  // folder returns first, as the modulo would divide by zero.
  int count = TrackCount();
  if (count == 0) return;
  // A negative index counts back from the end, so every index names a track.
  int position = ((index % count) + count) % count;
  Play(position, volume, fadeInTime, fadeOutTime);
}

void AudioManager::PlayRandom(int fromIndex, int toIndex, float volume, float fadeInTime,
                              float fadeOutTime) {
  int count = TrackCount();
  if (count == 0) return;
  // Clamping comes before the swap, so both ends name existing tracks and the range is never
  // empty.
  fromIndex = std::clamp(fromIndex, 0, count - 1);
  toIndex = std::clamp(toIndex, 0, count - 1);
  if (toIndex < fromIndex) std::swap(fromIndex, toIndex);
  const int last = LastRandomIndex();
  int pick = fromIndex;
  // A one-track range holding only the previous pick can draw nothing new: replay it.
  if (fromIndex != toIndex || fromIndex != last) {
    // Redraws until the pick differs from the last one. It ends because the range holds either two
    // or more tracks or a single track other than last. Int excludes its upper end, hence the + 1.
    do {
      pick = Engine::Random::Global().Int(fromIndex, toIndex + 1);
    } while (pick == last);
  }
  SetLastRandomIndex(pick);
  Play(pick, volume, fadeInTime, fadeOutTime);
}

void AudioManager::Play(int position, float volume, float fadeInTime, float fadeOutTime) {
  auto files = ResourceEx::LoadAll(kMusicFolder, false);
  if (position < 0 || position >= static_cast<int>(files.size())) return;
  auto clip = Engine::AssetStore::Load<Engine::AudioClip>(files[position].path);
  // Checked before the current music is touched: a clip that fails to load leaves the old track
  // playing.
  if (!clip) return;
  if (!instance) OnInitialize();
  AudioManager& self = *instance;
  // The old source is handed over by value before currentSource is replaced below, so the fade-out
  // keeps its own reference.
  if (currentSource.source) self.StartRoutine(FadeOut(currentSource.source, fadeOutTime));
  Engine::AudioSource* source = self.GetSceneObject()->AddComponent<Engine::AudioSource>();
  source->SetIgnoreListenerVolume(true);
  source->SetLoop(true);
  source->SetClip(clip);
  source->SetVolume(0);
  // A track started during a jingle begins already ducked instead of at full gain.
  source->SetGainScale(duckGain);
  source->Play();
  // Must be set before FadeIn starts, which quits when it finds another source current.
  currentSource.source = source;
  currentSource.targetVolume = volume;
  self.StartRoutine(FadeIn(source, fadeInTime));
}

Engine::Routine AudioManager::FadeIn(Engine::Ref<Engine::AudioSource> source, float fadeInTime) {
  for (;;) {
    // Ends the fade when the source is gone or a newer track took over; otherwise it would raise
    // the volume while FadeOut lowers it.
    if (!source || currentSource.source != source) co_return;
    // Sources hold volumes up to 1: a louder target is reached at full volume.
    const float target = std::min(Target(), 1.0f);
    if (source->Volume() >= target) co_return;
    float step = fadeInTime > 0 ? Engine::Time::DeltaTime() / fadeInTime : 1.0f;
    source->SetVolume(std::min(target, source->Volume() + step));
    co_await Engine::EndOfFrame();
  }
}

Engine::Routine AudioManager::FadeOut(Engine::Ref<Engine::AudioSource> source, float fadeOutTime) {
  if (!source) co_return;
  // Destruction is scheduled up front, so the source goes away even if it is silent early. The
  // loop therefore tests the reference again each frame.
  Engine::World::Get().Destroy(source.Get(), std::max(0.0f, fadeOutTime));
  while (source && source->Volume() > 0) {
    // The rate is for a full volume of 1: a source at 0.5 with a fade of 2 seconds is silent after
    // 1.
    float step = fadeOutTime > 0 ? Engine::Time::DeltaTime() / fadeOutTime : 1.0f;
    source->SetVolume(std::max(0.0f, source->Volume() - step));
    co_await Engine::EndOfFrame();
  }
}

bool AudioManager::TakeVoice(int priority) {
  Engine::AudioBackend& backend = Engine::AudioSystem::Backend();
  // Finished voices are dropped first, so they neither count towards the limit nor get chosen as
  // the weakest.
  std::erase_if(effectVoices, [&](const EffectVoice& v) { return !backend.IsPlaying(v.voice); });
  // At least 1, so the list is never empty when min_element's result is dereferenced.
  const int limit = std::max(1, AudioMix::Instance().maxVoices);
  while (static_cast<int>(effectVoices.size()) >= limit) {
    // The least important, and among those the oldest, gives way to an equal or better one.
    auto weakest = std::min_element(
        effectVoices.begin(), effectVoices.end(), [](const EffectVoice& a, const EffectVoice& b) {
          return a.priority != b.priority ? a.priority < b.priority : a.started < b.started;
        });
    // Equal priority does not refuse: the newcomer replaces the oldest of its rank.
    if (weakest->priority > priority) return false;
    soundSource->StopOneShot(weakest->voice);
    effectVoices.erase(weakest);
  }
  return true;
}

float AudioManager::EffectPitch(const std::string& clip) {
  const AudioMix& mix = AudioMix::Instance();
  const double now = Engine::Time::UnscaledTime();
  auto last = lastPlayed.find(clip);
  // A clip never played counts as played very long ago, outside the usual windows.
  const double since = last == lastPlayed.end() ? 1e9 : now - last->second;
  lastPlayed[clip] = now;
  if (AudioMix::Lists(mix.rising, clip)) {
    int& step = streak[clip];
    // The first play is step 0 and each quick repeat adds one up to the cap; a gap longer than the
    // window starts over.
    step = since <= mix.streakWindow ? std::min(step + 1, std::max(0, mix.streakSteps)) : 0;
    // Twelve semitones double the pitch: step 12 at 1 semitone per step gives 2.
    return std::pow(2.0f, step * mix.streakSemitones / 12.0f);
  }
  if (AudioMix::Lists(mix.steady, clip) || since > mix.repeatWindow) return 1;
  // Effects draw from their own generator: the race's random numbers stay as they were.
  static Engine::Random dice(0x5EED5);
  // The cap of 0.5 keeps the pitch between 0.5 and 1.5; the default 0.07 gives 0.93 to 1.07.
  const float v = std::clamp(mix.pitchVariation, 0.0f, 0.5f);
  return dice.Float(1 - v, 1 + v);
}

void AudioManager::PlaySound(const std::shared_ptr<Engine::AudioClip>& soundClip, float pitch) {
  if (!soundClip) return;
  if (!instance) OnInitialize();
  if (!soundSource) return;
  const AudioMix& mix = AudioMix::Instance();
  const int priority = mix.PriorityOf(soundClip->name);
  // Comes before EffectPitch, so a refused effect neither advances a streak nor counts as a play.
  if (!TakeVoice(priority)) return;
  const uint32_t voice = soundSource->PlayOneShot(soundClip, 1, EffectPitch(soundClip->name));
  if (voice) effectVoices.push_back({voice, priority, Engine::Time::UnscaledTime()});
  soundSource->SetPitch(pitch);
  // The later end wins: a 3 second clip at 10 holds the duck until 13, and a 1 second clip at 11
  // does not shorten it.
  if (voice && AudioMix::Lists(mix.ducking, soundClip->name))
    duckUntil = std::max(duckUntil, Engine::Time::UnscaledTime() + soundClip->Length());
}

}  // namespace Lumora
