/*
 * Owns the single audio system with its output backend and the history of started sounds. The
 * first Get creates it with a silent backend and adds it to the engine loop; Install swaps the
 * backend. At the end of a frame the backend advances first, then the sources drop what has
 * finished.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/OpenAlAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace Engine {

namespace {
std::unique_ptr<AudioSystem>& Slot() {
  static std::unique_ptr<AudioSystem> s;
  return s;
}
}  // namespace

AudioSystem& AudioSystem::Get() {
  auto& s = Slot();
  if (!s) {
    s = std::make_unique<AudioSystem>();
    s->backend_ = std::make_unique<NullAudioBackend>();
    EngineLoop::Get().AddSubsystem(s.get());
  }
  return *s;
}

bool AudioSystem::Exists() {
  return Slot() != nullptr;
}

AudioBackend& AudioSystem::Backend() {
  return *Get().backend_;
}

void AudioSystem::Install(std::unique_ptr<AudioBackend> backend) {
  // Voices belong to the old backend: sources let go of them first.
  AudioSource::ReleaseAllVoices();
  AudioSystem& s = Get();
  s.backend_ = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
  // The new backend has not seen earlier pause calls, so the listener's current state is handed
  // over.
  s.backend_->SetPaused(AudioListener::Paused());
  AudioClip::SetSamplesWanted(s.backend_->Audible());
  Log::InfoF("Audio output: {}", s.backend_->Name());
}

void AudioSystem::InstallDefault(bool headless) {
  if (!headless) {
    std::string error;
    if (auto al = OpenAlAudioBackend::Open(false, error)) {
      Install(std::move(al));
      return;
    }
    Log::Warning("No sound: " + error);
  }
  Install(std::make_unique<NullAudioBackend>());
}

void AudioSystem::Uninstall() {
  auto& s = Slot();
  if (!s) return;
  // Must run while the slot is still filled: ReleaseVoices checks Exists and would otherwise just
  // forget its voices without destroying them.
  AudioSource::ReleaseAllVoices();
  EngineLoop::Get().RemoveSubsystem(s.get());
  s.reset();
}

void AudioSystem::Record(PlayRecord r) {
  auto& h = Get().history_;
  // At 1,000 entries the oldest makes room, so the newest is kept.
  if (h.size() >= 1000) h.erase(h.begin());
  r.frame = Time::FrameCount();
  h.push_back(std::move(r));
}

void AudioSystem::OnEndFrame() {
  backend_->Update(Time::UnscaledDeltaTime());
  AudioSource::UpdateAll();
}

void AudioSystem::OnPause(bool paused) {
  AudioListener::SetPaused(paused);
}

}  // namespace Engine
