/*
 * Converts between float samples in memory and 16-bit WAVE files on disk. Reading loads the whole
 * file and walks its chunks until it meets the audio, so the format chunk has to come before the
 * data chunk. Writing puts out one fixed layout, a format chunk followed by a single data chunk,
 * which the reader accepts.
 */
#pragma once
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// 16-bit PCM WAVE files, read as floats in -1..1 and written from them.
namespace Wav {

struct Data {
  int channels = 0;
  int rate = 0;
  std::vector<float> samples;  // interleaved
};

inline bool Read(const std::filesystem::path& path, Data& out, std::string& error) {
  std::ifstream f(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  auto u32 = [&](size_t at) {
    uint32_t v;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
  };
  auto u16 = [&](size_t at) {
    uint16_t v;
    std::memcpy(&v, bytes.data() + at, 2);
    return v;
  };
  // A file that can't be opened leaves bytes empty and ends here too.
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") || bytes.compare(8, 4, "WAVE")) {
    error = "not a WAVE file";
    return false;
  }
  int bits = 0;
  for (size_t at = 12; at + 8 <= bytes.size();) {
    const std::string id = bytes.substr(at, 4);
    const size_t size = u32(at + 4);
    const size_t body = at + 8;
    if (body + size > bytes.size() && id != "data") break;
    if (id == "fmt " && size >= 16) {
      out.channels = u16(body + 2);
      out.rate = static_cast<int>(u32(body + 4));
      bits = u16(body + 14);
    } else if (id == "data") {
      if (bits != 16 || out.channels <= 0) {
        error = "only 16-bit PCM is read";
        return false;
      }
      // The count is in single values, not frames. A data size that runs past the end of the file
      // is cut to the bytes present.
      const size_t n = std::min(size, bytes.size() - body) / 2;
      out.samples.resize(n);
      for (size_t i = 0; i < n; ++i) {
        int16_t s;
        std::memcpy(&s, bytes.data() + body + i * 2, 2);
        out.samples[i] = s / 32768.0f;
      }
      return true;
    }
    // Chunks start at even offsets and the size leaves out the pad byte: a 5-byte body at 20 puts
    // the next chunk at 26.
    at = body + size + (size & 1);
  }
  error = "no audio data";
  return false;
}

inline bool Write(const std::filesystem::path& path, const std::vector<float>& samples,
                  int channels, int rate) {
  std::ofstream f(path, std::ios::binary);
  auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
  const uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
  f.write("RIFF", 4);
  // The RIFF size counts all after its own field: 4 for WAVE, 24 for the format chunk, 8 for the
  // data header, then the samples.
  u32(36 + bytes);
  f.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(static_cast<uint16_t>(channels));
  u32(static_cast<uint32_t>(rate));
  u32(static_cast<uint32_t>(rate * channels * 2));
  u16(static_cast<uint16_t>(channels * 2));
  u16(16);
  f.write("data", 4);
  u32(bytes);
  for (float v : samples) {
    // Clamping comes first because a value beyond the 16-bit range can't be converted to int16_t.
    const float c = v > 1 ? 1 : (v < -1 ? -1 : v);
    const int16_t s = static_cast<int16_t>(c * 32767.0f);
    f.write(reinterpret_cast<const char*>(&s), 2);
  }
  return static_cast<bool>(f);
}

}  // namespace Wav
