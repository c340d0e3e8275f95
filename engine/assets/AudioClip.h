#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// Decoded sound: 16-bit signed samples, channels interleaved.
struct AudioClip {
  std::string name;  // the asset path
  int channels = 1;
  int frequency = 44100;
  std::vector<int16_t> samples;

  // Long Ogg Vorbis clips (music) stay encoded and are decoded while they play: samples is then
  // empty and streamFrames holds the length.
  std::shared_ptr<const std::string> encoded;
  size_t streamFrames = 0;
  bool Streamed() const { return encoded != nullptr && samples.empty(); }
  static constexpr double kStreamSeconds = 10;

  size_t FrameCount() const {
    if (samples.empty() && streamFrames) return streamFrames;
    return channels > 0 ? samples.size() / channels : 0;
  }
  float Length() const {
    return frequency > 0 ? static_cast<float>(FrameCount()) / static_cast<float>(frequency) : 0;
  }
  // Bumped when samples change at run time (generated clips), so audio re-uploads.
  uint64_t version = 0;

  // RIFF WAVE (PCM, float, ADPCM and the other formats SDL reads) and Ogg Vorbis.
  static std::shared_ptr<AudioClip> DecodeWav(std::string_view bytes, std::string& error);
  // Clips longer than kStreamSeconds come back streamed unless `whole` is set.
  static std::shared_ptr<AudioClip> DecodeOgg(std::string_view bytes, std::string& error,
                                              bool whole = false);
  // A streamed clip from the headers alone (channels, rate, and the length the last page
  // gives); none when the bytes are not a plain Ogg Vorbis stream.
  static std::shared_ptr<AudioClip> KeepOggEncoded(std::string_view bytes);

  // Off while the sound output plays nothing: the asset store then keeps Ogg Vorbis clips
  // encoded (KeepOggEncoded), to be decoded while they play if they ever do.
  static void SetSamplesWanted(bool wanted);
  static bool SamplesWanted();
};

}  // namespace Engine
