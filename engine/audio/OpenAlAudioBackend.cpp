#include "engine/audio/OpenAlAudioBackend.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <unistd.h>

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include "engine/core/Log.h"
#include "engine/audio/QuietStderr.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace Engine {

namespace {
// Opens the default device with stderr silenced: without a sound card the sound libraries print
// a screenful of errors there, and one line of our own says the same.
}  // namespace

std::unique_ptr<OpenAlAudioBackend> OpenAlAudioBackend::Open(bool loopback, std::string& error) {
  std::unique_ptr<OpenAlAudioBackend> b(new OpenAlAudioBackend());
  ALCdevice* dev = nullptr;
  if (!loopback) {
    // A machine without a sound card makes ALSA and OpenAL print a page of errors while the
    // default device is tried; the game says it in one line instead (below).
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    QuietStderr quiet;
    dev = alcOpenDevice(nullptr);
  }
  if (!dev) {
    if (!loopback) Log::Warning("Sound is off: no sound device");
    dev = alcLoopbackOpenDeviceSOFT(nullptr);
    if (!dev) {
      error = "OpenAL: no device and no loopback device";
      return nullptr;
    }
    b->loopback_ = true;
  }
  b->device_ = dev;
  std::vector<ALCint> attrs;
  if (b->loopback_) {
    attrs = {ALC_FORMAT_CHANNELS_SOFT,
             ALC_STEREO_SOFT,
             ALC_FORMAT_TYPE_SOFT,
             ALC_SHORT_SOFT,
             ALC_FREQUENCY,
             kLoopbackRate,
             0};
  }
  ALCcontext* ctx = alcCreateContext(dev, attrs.empty() ? nullptr : attrs.data());
  if (!ctx || !alcMakeContextCurrent(ctx)) {
    error = "OpenAL: no context";
    if (ctx) alcDestroyContext(ctx);
    alcCloseDevice(dev);
    b->device_ = nullptr;
    return nullptr;
  }
  b->context_ = ctx;
  alListenerf(AL_GAIN, 1.0f);  // the listener volume is applied per voice (music ignores it)
  return b;
}

namespace {
// Frames per streamed buffer: four of them keep about 0.75 s queued at 44.1 kHz.
constexpr int kStreamFrames = 8192;
}  // namespace

OpenAlAudioBackend::~OpenAlAudioBackend() {
  while (!streams_.empty()) StopStream(streams_.begin()->first);
  for (auto& [v, s] : sources_) {
    alSourceStop(s);
    alDeleteSources(1, &s);
  }
  for (auto& [k, b] : buffers_) alDeleteBuffers(1, &b.id);
  if (context_) {
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(context_));
  }
  if (device_) alcCloseDevice(static_cast<ALCdevice*>(device_));
}

unsigned OpenAlAudioBackend::BufferFor(const std::shared_ptr<AudioClip>& clip) {
  Buffer& b = buffers_[clip.get()];
  if (b.id && b.version == clip->version && b.clip.lock() == clip) return b.id;
  if (!b.id) alGenBuffers(1, &b.id);
  const ALenum format = clip->channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
  alBufferData(b.id, format, clip->samples.data(),
               static_cast<ALsizei>(clip->samples.size() * sizeof(int16_t)), clip->frequency);
  b.version = clip->version;
  b.clip = clip;
  return b.id;
}

uint32_t OpenAlAudioBackend::CreateVoice() {
  ALuint s = 0;
  alGenSources(1, &s);
  if (alGetError() != AL_NO_ERROR) return 0;
  // Sounds are not placed in space: every voice sits on the listener.
  alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(s, AL_POSITION, 0, 0, 0);
  sources_[++next_] = s;
  return next_;
}

void OpenAlAudioBackend::StopStream(uint32_t voice) {
  auto st = streams_.find(voice);
  if (st == streams_.end()) return;
  if (auto it = sources_.find(voice); it != sources_.end()) {
    alSourceStop(it->second);
    alSourcei(it->second, AL_BUFFER, 0);  // unqueues every buffer
  }
  alDeleteBuffers(4, st->second.buffers);
  if (st->second.decoder) stb_vorbis_close(static_cast<stb_vorbis*>(st->second.decoder));
  streams_.erase(st);
}

bool OpenAlAudioBackend::Fill(Stream& stream, unsigned buffer) {
  auto* v = static_cast<stb_vorbis*>(stream.decoder);
  const int channels = stream.clip->channels;
  chunk_.resize(static_cast<size_t>(kStreamFrames) * channels);
  int got = 0;
  while (got < kStreamFrames) {
    const int n = stb_vorbis_get_samples_short_interleaved(
        v, channels, chunk_.data() + static_cast<size_t>(got) * channels,
        (kStreamFrames - got) * channels);
    if (n > 0) {
      got += n;
      continue;
    }
    // The end: a looping track carries straight on from its first sample in the same buffer.
    if (!stream.loop || !stb_vorbis_seek_start(v)) break;
    if (got == 0 && stb_vorbis_stream_length_in_samples(v) == 0) break;
  }
  if (got == 0) {
    stream.ended = true;
    return false;
  }
  const ALenum format = channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
  alBufferData(buffer, format, chunk_.data(),
               static_cast<ALsizei>(static_cast<size_t>(got) * channels * sizeof(int16_t)),
               stream.clip->frequency);
  return true;
}

void OpenAlAudioBackend::FeedStreams() {
  for (auto& [voice, st] : streams_) {
    auto it = sources_.find(voice);
    if (it == sources_.end()) continue;
    const ALuint s = it->second;
    ALint processed = 0;
    alGetSourcei(s, AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0) {
      ALuint b = 0;
      alSourceUnqueueBuffers(s, 1, &b);
      if (!st.ended && Fill(st, b)) alSourceQueueBuffers(s, 1, &b);
    }
    ALint state = AL_STOPPED, queued = 0;
    alGetSourcei(s, AL_SOURCE_STATE, &state);
    alGetSourcei(s, AL_BUFFERS_QUEUED, &queued);
    // A long stall starves the queue and OpenAL stops the source: carry on where it was.
    if (state == AL_STOPPED && queued > 0 && !paused_) alSourcePlay(s);
  }
}

int OpenAlAudioBackend::StreamedBuffers(uint32_t voice) {
  auto it = sources_.find(voice);
  if (it == sources_.end() || !streams_.count(voice)) return 0;
  ALint queued = 0;
  alGetSourcei(it->second, AL_BUFFERS_QUEUED, &queued);
  return queued;
}

void OpenAlAudioBackend::DestroyVoice(uint32_t voice) {
  StopStream(voice);
  auto it = sources_.find(voice);
  if (it == sources_.end()) return;
  alSourceStop(it->second);
  alDeleteSources(1, &it->second);
  sources_.erase(it);
}

void OpenAlAudioBackend::Start(uint32_t voice, const std::shared_ptr<AudioClip>& clip, bool loop,
                               float gain, float pitch) {
  auto it = sources_.find(voice);
  StopStream(voice);
  if (it == sources_.end() || !clip) return;
  const ALuint s = it->second;
  alSourceStop(s);
  if (clip->Streamed()) {
    int err = 0;
    const std::string& bytes = *clip->encoded;
    stb_vorbis* v = stb_vorbis_open_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                           static_cast<int>(bytes.size()), &err, nullptr);
    if (!v) return;
    Stream& st = streams_[voice];
    st.clip = clip;
    st.decoder = v;
    st.loop = loop;
    alGenBuffers(4, st.buffers);
    alSourcei(s, AL_BUFFER, 0);
    alSourcei(s, AL_LOOPING, AL_FALSE);  // a queue loops by decoding on, never by itself
    for (unsigned b : st.buffers)
      if (Fill(st, b)) alSourceQueueBuffers(s, 1, &b);
  } else {
    if (clip->samples.empty()) return;
    alSourcei(s, AL_BUFFER, static_cast<ALint>(BufferFor(clip)));
    alSourcei(s, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  }
  alSourcef(s, AL_GAIN, std::max(0.0f, gain));
  alSourcef(s, AL_PITCH, std::clamp(pitch, 0.01f, 8.0f));
  alSourcePlay(s);
  if (paused_) alSourcePause(s);
}

void OpenAlAudioBackend::Stop(uint32_t voice) {
  StopStream(voice);
  if (auto it = sources_.find(voice); it != sources_.end()) alSourceStop(it->second);
}

void OpenAlAudioBackend::SetGain(uint32_t voice, float gain) {
  if (auto it = sources_.find(voice); it != sources_.end())
    alSourcef(it->second, AL_GAIN, std::max(0.0f, gain));
}

void OpenAlAudioBackend::SetPitch(uint32_t voice, float pitch) {
  // OpenAL Soft takes pitches in (0, 8]; a pitch of zero would stall a voice forever.
  if (auto it = sources_.find(voice); it != sources_.end())
    alSourcef(it->second, AL_PITCH, std::clamp(pitch, 0.01f, 8.0f));
}

void OpenAlAudioBackend::SetLoop(uint32_t voice, bool loop) {
  if (auto st = streams_.find(voice); st != streams_.end()) {
    st->second.loop = loop;
    return;
  }
  if (auto it = sources_.find(voice); it != sources_.end())
    alSourcei(it->second, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

bool OpenAlAudioBackend::IsPlaying(uint32_t voice) {
  auto it = sources_.find(voice);
  if (it == sources_.end()) return false;
  ALint state = AL_STOPPED;
  alGetSourcei(it->second, AL_SOURCE_STATE, &state);
  if (state == AL_PLAYING || state == AL_PAUSED) return true;
  // A starved stream is still playing: the next feed restarts it.
  auto st = streams_.find(voice);
  return st != streams_.end() && !st->second.ended;
}

float OpenAlAudioBackend::Position(uint32_t voice) {
  auto it = sources_.find(voice);
  if (it == sources_.end()) return 0;
  ALfloat sec = 0;
  alGetSourcef(it->second, AL_SEC_OFFSET, &sec);
  if (auto st = streams_.find(voice); st != streams_.end()) {
    // The queue only knows its own buffers: ask the decoder how far it has read, less what
    // still waits in the queue.
    auto* v = static_cast<stb_vorbis*>(st->second.decoder);
    ALint queued = 0;
    alGetSourcei(it->second, AL_BUFFERS_QUEUED, &queued);
    const double rate = st->second.clip->frequency;
    const double len = st->second.clip->Length();
    double at = stb_vorbis_get_sample_offset(v) / rate - queued * (kStreamFrames / rate) + sec;
    if (len > 0) at = std::fmod(std::fmod(at, len) + len, len);
    return static_cast<float>(at);
  }
  return sec;
}

void OpenAlAudioBackend::Update(float realSeconds) {
  FeedStreams();
  if (loopback_ && !paused_ && realSeconds > 0) {
    // Render what a sound card would have consumed; cap a long stall at a quarter second.
    renderOwed_ += std::min(0.25, static_cast<double>(realSeconds)) * kLoopbackRate;
    const int frames = static_cast<int>(renderOwed_);
    renderOwed_ -= frames;
    if (frames > 0) {
      mix_.resize(static_cast<size_t>(frames) * 2);
      alcRenderSamplesSOFT(static_cast<ALCdevice*>(device_), mix_.data(), frames);
      int peak = 0;
      for (int16_t s : mix_) peak = std::max(peak, std::abs(static_cast<int>(s)));
      lastPeak_ = static_cast<float>(peak) / 32767.0f;
      if (capture_) captured_.insert(captured_.end(), mix_.begin(), mix_.end());
      FeedStreams();
    }
  }
  if (++frames_ % 300 == 0) {
    for (auto it = buffers_.begin(); it != buffers_.end();) {
      if (it->second.clip.expired()) {
        // A buffer still queued on a source cannot be deleted; try again later.
        alGetError();
        alDeleteBuffers(1, &it->second.id);
        if (alGetError() == AL_NO_ERROR) {
          it = buffers_.erase(it);
          continue;
        }
      }
      ++it;
    }
  }
}

void OpenAlAudioBackend::SetPaused(bool paused) {
  if (paused_ == paused) return;
  paused_ = paused;
  for (auto& [v, s] : sources_) {
    ALint state = AL_STOPPED;
    alGetSourcei(s, AL_SOURCE_STATE, &state);
    if (paused && state == AL_PLAYING)
      alSourcePause(s);
    else if (!paused && state == AL_PAUSED)
      alSourcePlay(s);
  }
}

}  // namespace Engine
