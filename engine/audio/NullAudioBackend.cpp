/*
 * Simulates playback without sound: Start fills in a voice, and Update moves its position by the
 * elapsed time until the clip ends or wraps. Voices are kept in a map by number; for an unknown
 * number setters do nothing and queries return false or 0.
 */
#include "engine/audio/NullAudioBackend.h"

#include <algorithm>
#include <cmath>

namespace Engine {

uint32_t NullAudioBackend::CreateVoice() {
  // Incrementing first makes 1 the first voice, leaving 0 to mean none for the sources.
  voices_[++next_] = Voice{};
  return next_;
}

void NullAudioBackend::Start(uint32_t voice, const std::shared_ptr<AudioClip>& clip, bool loop,
                             float gain, float pitch) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  // Overwrites the whole voice, position included. A missing or zero-length clip starts as not
  // playing.
  it->second = Voice{clip, clip && clip->Length() > 0, loop, gain, pitch, 0};
}

void NullAudioBackend::Stop(uint32_t voice) {
  if (auto it = voices_.find(voice); it != voices_.end()) {
    it->second.playing = false;
    it->second.position = 0;
  }
}

void NullAudioBackend::SetGain(uint32_t voice, float gain) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.gain = gain;
}

void NullAudioBackend::SetPitch(uint32_t voice, float pitch) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.pitch = pitch;
}

void NullAudioBackend::SetLoop(uint32_t voice, bool loop) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.loop = loop;
}

bool NullAudioBackend::IsPlaying(uint32_t voice) {
  auto it = voices_.find(voice);
  return it != voices_.end() && it->second.playing;
}

float NullAudioBackend::Position(uint32_t voice) {
  auto it = voices_.find(voice);
  return it == voices_.end() ? 0 : it->second.position;
}

float NullAudioBackend::Gain(uint32_t voice) const {
  auto it = voices_.find(voice);
  return it == voices_.end() ? 0 : it->second.gain;
}

void NullAudioBackend::Update(float dt) {
  if (paused_ || dt <= 0) return;
  for (auto& [id, v] : voices_) {
    if (!v.playing || !v.clip) continue;
    const float len = v.clip->Length();
    // Half a second at pitch 2 advances 1 second; a negative pitch holds the position still.
    v.position += dt * std::max(0.0f, v.pitch);
    if (v.position >= len) {
      if (v.loop && len > 0)
        v.position = std::fmod(v.position, len);
      else {
        v.playing = false;
        v.position = 0;
      }
    }
  }
}

}  // namespace Engine
