/*
 * Plays clips through backend voices: one reusable main voice per source and a separate voice for
 * each one-shot. A source joins the shared registry when it first plays, and the static calls walk
 * that list to refresh gains, drop finished one-shots or release voices. Gain and pitch are
 * recomputed from the fields each time, so repeated refreshes do not accumulate. Voice 0 means no
 * voice.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"

namespace Engine {

namespace {
std::vector<AudioSource*>& Registry() {
  // Never freed: components deleted during static destruction still find it.
  static auto* all = new std::vector<AudioSource*>();
  return *all;
}
}  // namespace

const std::vector<AudioSource*>& AudioSource::All() {
  return Registry();
}

float AudioSource::EffectiveGain(float scale) const {
  // The volume field is public and can be written unclamped, so it is clamped again here. Volume
  // 0.5, scale 0.8, gain scale 0.5 and listener volume 0.5 give 0.1.
  return std::clamp(volume, 0.0f, 1.0f) * scale * gainScale_ *
         (ignoreListenerVolume ? 1.0f : AudioListener::Volume());
}

void AudioSource::SetVolume(float v) {
  volume = std::clamp(v, 0.0f, 1.0f);
  RefreshGains();
}

void AudioSource::SetPitch(float p) {
  pitch = p;
  ApplyPitch();
}

void AudioSource::ApplyPitch() {
  AudioBackend& b = AudioSystem::Backend();
  if (main_) b.SetPitch(main_, pitch);
  // Each one-shot keeps its own factor: source pitch 1.5 with pitchScale 2 plays at 3.
  for (auto& o : oneShots_) b.SetPitch(o.voice, pitch * o.pitchScale);
}

void AudioSource::SetGainScale(float scale) {
  gainScale_ = std::max(0.0f, scale);
  RefreshGains();
}

void AudioSource::SetLoop(bool l) {
  loop = l;
  if (main_) AudioSystem::Backend().SetLoop(main_, loop);
}

void AudioSource::SetIgnoreListenerVolume(bool ignore) {
  ignoreListenerVolume = ignore;
  RefreshGains();
}

void AudioSource::RefreshGains() {
  AudioBackend& b = AudioSystem::Backend();
  if (main_) b.SetGain(main_, EffectiveGain());
  for (auto& o : oneShots_) b.SetGain(o.voice, EffectiveGain(o.scale));
}

uint32_t AudioSource::MainVoice() {
  if (!main_) main_ = AudioSystem::Backend().CreateVoice();
  // Tracked apart from main_, because ReleaseVoices zeroes the voice but leaves the source listed;
  // testing main_ instead would add it twice.
  if (!registered_) {
    registered_ = true;
    Registry().push_back(this);
  }
  return main_;
}

void AudioSource::Play() {
  if (!clip) return;
  const uint32_t v = MainVoice();
  AudioSystem::Backend().Start(v, clip, loop, EffectiveGain(), pitch);
  AudioSystem::Record({clip->name, GetSceneObject()->Name(), EffectiveGain(), pitch, loop, false});
}

uint32_t AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& shot, float scale,
                                  float pitchScale) {
  if (!shot) return 0;
  // Needed for its side effects: it registers the source, so UpdateAll can find and drop the
  // one-shot, and creates the main voice that UpdateAll checks before refreshing gains.
  MainVoice();
  AudioBackend& b = AudioSystem::Backend();
  const uint32_t v = b.CreateVoice();
  if (!v) return 0;
  b.Start(v, shot, false, EffectiveGain(scale), pitch * pitchScale);
  oneShots_.push_back({v, scale, pitchScale});
  AudioSystem::Record({shot->name, GetSceneObject()->Name(), EffectiveGain(scale),
                       pitch * pitchScale, false, true});
  return v;
}

void AudioSource::StopOneShot(uint32_t voice) {
  auto it = std::find_if(oneShots_.begin(), oneShots_.end(),
                         [&](const OneShot& o) { return o.voice == voice; });
  if (it == oneShots_.end()) return;
  AudioSystem::Backend().DestroyVoice(voice);
  oneShots_.erase(it);
}

void AudioSource::Stop() {
  AudioBackend& b = AudioSystem::Backend();
  if (main_) b.Stop(main_);
  // One-shot voices are destroyed for good, while the main voice is only stopped and serves the
  // next Play.
  for (auto& o : oneShots_) b.DestroyVoice(o.voice);
  oneShots_.clear();
}

bool AudioSource::IsPlaying() {
  return main_ && AudioSystem::Backend().IsPlaying(main_);
}

bool AudioSource::IsAnythingPlaying() {
  if (IsPlaying()) return true;
  AudioBackend& b = AudioSystem::Backend();
  return std::any_of(oneShots_.begin(), oneShots_.end(),
                     [&](const OneShot& o) { return b.IsPlaying(o.voice); });
}

float AudioSource::PlaybackTime() {
  return main_ ? AudioSystem::Backend().Position(main_) : 0;
}

void AudioSource::UpdateAll() {
  AudioBackend& b = AudioSystem::Backend();
  for (AudioSource* s : Registry()) {
    // Carries direct writes to the volume and pitch fields over to the voices.
    if (s->main_) {
      s->RefreshGains();
      s->ApplyPitch();
    }
    auto& shots = s->oneShots_;
    for (auto it = shots.begin(); it != shots.end();) {
      // The backend has already advanced in this OnEndFrame, so one-shots that ended in this frame
      // are dropped now.
      if (!b.IsPlaying(it->voice)) {
        b.DestroyVoice(it->voice);
        it = shots.erase(it);
      } else {
        ++it;
      }
    }
  }
}

void AudioSource::RefreshAllGains() {
  for (AudioSource* s : Registry()) s->RefreshGains();
}

void AudioSource::ReleaseVoices() {
  // Must come before Backend(), which would create a new silent system just to destroy voices it
  // never made.
  if (!AudioSystem::Exists()) {  // the output went, and its voices with it
    oneShots_.clear();
    main_ = 0;
    return;
  }
  AudioBackend& b = AudioSystem::Backend();
  for (auto& o : oneShots_) b.DestroyVoice(o.voice);
  oneShots_.clear();
  if (main_) b.DestroyVoice(main_);
  main_ = 0;
}

void AudioSource::ReleaseAllVoices() {
  // ReleaseVoices does not touch the registry, so the loop's iterators stay valid and the sources
  // remain listed for later playback.
  for (AudioSource* s : Registry()) s->ReleaseVoices();
}

AudioSource::~AudioSource() {
  // Never left behind in the list, whatever path the object took out of the scene.
  if (registered_) {
    ReleaseVoices();
    auto& v = Registry();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
  }
}

void AudioSource::OnEnable() {}

void AudioSource::OnStart() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
  // A disabled source falls silent, as on the devices the game ships to.
  Stop();
}

void AudioSource::OnDestroy() {
  ReleaseVoices();
  auto& v = Registry();
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
  // Makes the destructor skip its cleanup and lets a later play register the source again.
  registered_ = false;
}

}  // namespace Engine
