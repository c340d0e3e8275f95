#include "frame/AudioManager.h"

#include <algorithm>

#include "engine/assets/AssetStore.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/device/KeyValueStore.h"
#include "engine/util/Random.h"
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

void AudioManager::SetSoundVolume(float v) {
  Prefs().SetFloat(kSoundVolume, v);
  Engine::AudioListener::SetVolume(v);
}

void AudioManager::SetLastRandomIndex(int i) {
  Prefs().SetInt(kLastRandomIndex, i);
}

void AudioManager::ApplyMusicVolume() {
  if (currentSource.source) currentSource.source->SetVolume(Target());
}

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
  if (instance.Get() == this) {
    instance = nullptr;
    currentSource = MusicSource{};
  }
}

int AudioManager::TrackCount() {
  return static_cast<int>(ResourceEx::LoadAll(kMusicFolder, false).size());
}

void AudioManager::PlayMusic(int index, float volume, float fadeInTime, float fadeOutTime) {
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
  fromIndex = std::clamp(fromIndex, 0, count - 1);
  toIndex = std::clamp(toIndex, 0, count - 1);
  if (toIndex < fromIndex) std::swap(fromIndex, toIndex);
  const int last = LastRandomIndex();
  int pick = fromIndex;
  // A one-track range holding only the previous pick can draw nothing new: replay it.
  if (fromIndex != toIndex || fromIndex != last) {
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
  if (!clip) return;
  if (!instance) OnInitialize();
  AudioManager& self = *instance;
  if (currentSource.source) self.StartRoutine(FadeOut(currentSource.source, fadeOutTime));
  Engine::AudioSource* source = self.GetSceneObject()->AddComponent<Engine::AudioSource>();
  source->SetIgnoreListenerVolume(true);
  source->SetLoop(true);
  source->SetClip(clip);
  source->SetVolume(0);
  source->Play();
  currentSource.source = source;
  currentSource.targetVolume = volume;
  self.StartRoutine(FadeIn(source, fadeInTime));
}

Engine::Routine AudioManager::FadeIn(Engine::Ref<Engine::AudioSource> source, float fadeInTime) {
  for (;;) {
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
  Engine::World::Get().Destroy(source.Get(), std::max(0.0f, fadeOutTime));
  while (source && source->Volume() > 0) {
    float step = fadeOutTime > 0 ? Engine::Time::DeltaTime() / fadeOutTime : 1.0f;
    source->SetVolume(std::max(0.0f, source->Volume() - step));
    co_await Engine::EndOfFrame();
  }
}

void AudioManager::PlaySound(const std::shared_ptr<Engine::AudioClip>& soundClip, float pitch) {
  if (!soundClip) return;
  if (!instance) OnInitialize();
  if (!soundSource) return;
  soundSource->PlayOneShot(soundClip);
  soundSource->SetPitch(pitch);
}

}  // namespace Lumora
