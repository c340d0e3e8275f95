/*
 * Turns WAV and Ogg Vorbis bytes into clips that hold either interleaved 16-bit samples or the
 * compressed bytes with their length in frames. WAV always becomes samples, while Ogg may stay
 * compressed, either because the caller chose KeepOggEncoded or because DecodeOgg found it long.
 * KeepOggEncoded reads headers only and returns null without a message, leaving the caller to try
 * DecodeOgg. The samples-wanted flag is only stored here: the decoders don't consult it, their
 * caller does.
 */
#include "engine/assets/AudioClip.h"

#include <atomic>
#include <climits>
#include <cstdint>
#include <cstdlib>

#include <SDL.h>
#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace Engine {

namespace {

// Atomic, so one thread may set it while another is loading.
std::atomic<bool> samplesWanted{true};

// Reads four bytes, lowest first, whatever the host's byte order: 44 AC 00 00 gives 0xAC44, which
// is 44100. The caller must make sure that at + 3 is inside b. The cast keeps bytes from 0x80 up
// from being sign-extended.
uint32_t Le32(std::string_view b, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(b[at + i]);
  return v;
}

// Channels and rate from the identification header on the first page, and the length from the
// granule position of the last page (the sample count a full decode gives for a well-formed
// stream); false for anything less plain, which then takes the full decoder.
bool ReadOggHeaders(std::string_view b, int& channels, int& rate, size_t& frames) {
  constexpr size_t kPageHeader = 27;
  if (b.size() < kPageHeader || b.substr(0, 4) != "OggS") return false;
  // Byte 26 counts the entries of the segment table that follows the fixed header; with one entry
  // the packet starts at 28.
  const size_t firstData = kPageHeader + static_cast<uint8_t>(b[26]);
  // The 16 bytes cover the furthest read below, the rate at offsets 12 to 15.
  if (b.size() < firstData + 16 || b.substr(firstData, 7) != "\x01vorbis") return false;
  channels = static_cast<uint8_t>(b[firstData + 11]);
  rate = static_cast<int>(Le32(b, firstData + 12));
  // A rate too large for int turns negative in the cast and is refused here too.
  if (channels <= 0 || rate <= 0) return false;
  // The last page is the one whose header and segments end exactly at the end of the bytes.
  for (size_t at = b.size() - kPageHeader + 1; at-- > 0;) {
    if (b.compare(at, 4, "OggS") != 0) continue;
    const size_t segments = static_cast<uint8_t>(b[at + 26]);
    // The whole segment table must be present before its entries are summed.
    if (at + kPageHeader + segments > b.size()) continue;
    size_t size = kPageHeader + segments;
    for (size_t k = 0; k < segments; ++k) size += static_cast<uint8_t>(b[at + kPageHeader + k]);
    // Drops earlier pages and an "OggS" that merely occurs inside packet data. Bytes trailing
    // after the last page leave no match, so the full decoder takes over.
    if (at + size != b.size()) continue;
    const uint64_t granule = Le32(b, at + 6) | (static_cast<uint64_t>(Le32(b, at + 10)) << 32);
    // Zero gives no length, and the upper limit also catches the all-ones value Ogg uses for a
    // page on which no packet ends.
    if (granule == 0 || granule > 0xffffffffu) return false;
    frames = static_cast<size_t>(granule);
    return true;
  }
  return false;
}

}  // namespace

void AudioClip::SetSamplesWanted(bool wanted) {
  samplesWanted = wanted;
}

bool AudioClip::SamplesWanted() {
  return samplesWanted;
}

std::shared_ptr<AudioClip> AudioClip::KeepOggEncoded(std::string_view bytes) {
  int channels = 0, rate = 0;
  size_t frames = 0;
  if (!ReadOggHeaders(bytes, channels, rate, frames)) return nullptr;
  auto clip = std::make_shared<AudioClip>();
  clip->channels = channels;
  clip->frequency = rate;
  clip->streamFrames = frames;
  // Copies the bytes, since the view need not outlive this call; samples stays empty.
  clip->encoded = std::make_shared<const std::string>(bytes);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::DecodeWav(std::string_view bytes, std::string& error) {
  // The size is passed to SDL as an int.
  if (bytes.size() > static_cast<size_t>(INT_MAX)) {
    error = "oversized sound";
    return nullptr;
  }
  // SDL reads every common WAVE encoding and converts; it needs no SDL_Init for this.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) {
    error = SDL_GetError();
    return nullptr;
  }
  SDL_AudioSpec spec{};
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  // The 1 makes SDL close rw even on failure. From here on buffer belongs to SDL's allocator, so
  // every later exit frees it with SDL_FreeWAV.
  if (!SDL_LoadWAV_RW(rw, 1, &spec, &buffer, &length)) {
    error = SDL_GetError();
    return nullptr;
  }
  auto clip = std::make_shared<AudioClip>();
  clip->channels = spec.channels;
  clip->frequency = spec.freq;
  SDL_AudioCVT cvt;
  // Channels and rate are the same on both sides, so only the sample format changes. Zero means
  // the data is already 16-bit, a negative result is an error.
  int built = SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS,
                                spec.channels, spec.freq);
  if (built < 0) {
    error = SDL_GetError();
    SDL_FreeWAV(buffer);
    return nullptr;
  }
  if (built == 0) {
    clip->samples.resize(length / 2);
    SDL_memcpy(clip->samples.data(), buffer, clip->samples.size() * 2);
  } else {
    // SDL converts in place, so the buffer must have room for the largest intermediate step. 1000
    // bytes of 8-bit sound end with a len_cvt of 2000, hence 1000 samples.
    std::vector<Uint8> work(static_cast<size_t>(length) * cvt.len_mult);
    SDL_memcpy(work.data(), buffer, length);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (SDL_ConvertAudio(&cvt) != 0) {
      error = SDL_GetError();
      SDL_FreeWAV(buffer);
      return nullptr;
    }
    clip->samples.resize(static_cast<size_t>(cvt.len_cvt) / 2);
    SDL_memcpy(clip->samples.data(), work.data(), clip->samples.size() * 2);
  }
  SDL_FreeWAV(buffer);
  // A partial trailing frame is dropped so channels stay aligned.
  clip->samples.resize(clip->FrameCount() * clip->channels);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::DecodeOgg(std::string_view bytes, std::string& error,
                                                bool whole) {
  if (bytes.size() > static_cast<size_t>(INT_MAX)) {
    error = "oversized sound";
    return nullptr;
  }
  // Opens the stream only to measure it. With whole set this is skipped, and even a long sound
  // comes back as samples.
  if (!whole) {
    int err = 0;
    stb_vorbis* v = stb_vorbis_open_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                           static_cast<int>(bytes.size()), &err, nullptr);
    if (!v) {
      error = "cannot decode Ogg Vorbis data";
      return nullptr;
    }
    const stb_vorbis_info info = stb_vorbis_get_info(v);
    const unsigned frames = stb_vorbis_stream_length_in_samples(v);
    stb_vorbis_close(v);
    if (info.channels <= 0 || info.sample_rate == 0) {
      error = "cannot decode Ogg Vorbis data";
      return nullptr;
    }
    // Both sides count frames per channel, so stereo doesn't reach the limit sooner; a sound
    // exactly at the limit is still decoded.
    if (frames > kStreamSeconds * info.sample_rate) {
      // Minutes of music would be tens of megabytes as samples: keep the compressed bytes.
      auto clip = std::make_shared<AudioClip>();
      clip->channels = info.channels;
      clip->frequency = static_cast<int>(info.sample_rate);
      clip->streamFrames = frames;
      clip->encoded = std::make_shared<const std::string>(bytes);
      return clip;
    }
  }
  int channels = 0, rate = 0;
  short* out = nullptr;
  int frames = stb_vorbis_decode_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                        static_cast<int>(bytes.size()), &channels, &rate, &out);
  if (frames < 0 || !out || channels <= 0) {
    // Freeing null does nothing, so this covers a failure before or after the decoder allocated.
    std::free(out);
    error = "cannot decode Ogg Vorbis data";
    return nullptr;
  }
  auto clip = std::make_shared<AudioClip>();
  clip->channels = channels;
  clip->frequency = rate;
  // frames is per channel: 48000 stereo frames are 96000 values. The cast comes first so the
  // product is computed as size_t.
  clip->samples.assign(out, out + static_cast<size_t>(frames) * channels);
  std::free(out);
  return clip;
}

}  // namespace Engine
