/*
 * Stores the global volume and pause state and forwards changes, volume through the registered
 * sources and pause straight to the backend.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"

namespace Engine {

void AudioListener::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  AudioSource::RefreshAllGains();
}

void AudioListener::SetPaused(bool paused) {
  paused_ = paused;
  AudioSystem::Backend().SetPaused(paused);
}

}  // namespace Engine
