#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace Engine {

// OpenAL Soft output. Opens the default device; without a sound card (or when asked) it opens a
// loopback device and renders the mix itself each frame, which keeps voices advancing and lets
// tests measure what was heard.
class OpenAlAudioBackend : public AudioBackend {
 public:
  // None and an error when OpenAL cannot start at all.
  static std::unique_ptr<OpenAlAudioBackend> Open(bool loopback, std::string& error);
  ~OpenAlAudioBackend() override;

  const char* Name() const override { return loopback_ ? "openal-loopback" : "openal"; }
  uint32_t CreateVoice() override;
  void DestroyVoice(uint32_t voice) override;
  void Start(uint32_t voice, const std::shared_ptr<AudioClip>& clip, bool loop, float gain,
             float pitch) override;
  void Stop(uint32_t voice) override;
  void SetGain(uint32_t voice, float gain) override;
  void SetPitch(uint32_t voice, float pitch) override;
  void SetLoop(uint32_t voice, bool loop) override;
  bool IsPlaying(uint32_t voice) override;
  float Position(uint32_t voice) override;
  void Update(float realSeconds) override;
  void SetPaused(bool paused) override;

  bool IsLoopback() const { return loopback_; }
  // Loopback only: the peak absolute sample of the mix rendered by the last Update (0..1).
  float LastPeak() const { return lastPeak_; }
  static constexpr int kLoopbackRate = 44100;
  // Loopback only: every frame rendered since the last call (interleaved stereo), for tests that
  // analyse what was heard. Off until EnableCapture.
  void EnableCapture(bool on) { capture_ = on; }
  std::vector<int16_t> TakeCapture() { return std::move(captured_); }
  // Queued buffers of a streamed voice (tests).
  int StreamedBuffers(uint32_t voice);

 private:
  OpenAlAudioBackend() = default;
  unsigned BufferFor(const std::shared_ptr<AudioClip>& clip);
  struct Stream;
  void StopStream(uint32_t voice);
  void FeedStreams();
  bool Fill(Stream& stream, unsigned buffer);

  void* device_ = nullptr;
  void* context_ = nullptr;
  bool loopback_ = false;
  bool paused_ = false;
  float lastPeak_ = 0;
  double renderOwed_ = 0;
  std::vector<int16_t> mix_;
  struct Buffer {
    unsigned id = 0;
    uint64_t version = 0;
    std::weak_ptr<AudioClip> clip;
  };
  std::unordered_map<const AudioClip*, Buffer> buffers_;
  std::unordered_map<uint32_t, unsigned> sources_;  // voice -> AL source
  // A long clip decoded piece by piece into a few queued buffers.
  struct Stream {
    std::shared_ptr<AudioClip> clip;
    void* decoder = nullptr;
    unsigned buffers[4] = {};
    bool loop = false;
    bool ended = false;  // the decoder ran out (no loop)
  };
  std::unordered_map<uint32_t, Stream> streams_;
  std::vector<int16_t> chunk_;
  bool capture_ = false;
  std::vector<int16_t> captured_;
  uint32_t next_ = 0;
  int frames_ = 0;
};

}  // namespace Engine
