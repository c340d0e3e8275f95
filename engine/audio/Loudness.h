#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Engine {

// Programme loudness of interleaved 16-bit audio as broadcast meters read it: K-weighted, in
// 400 ms blocks with 75 % overlap, gated at -70 LUFS and 10 LU below the ungated mean. The music
// tool normalises with it and the content tests check the shipped tracks with the same ruler.
struct Loudness {
  // Integrated loudness in LUFS; -70 or less for silence.
  static double Integrated(const std::vector<int16_t>& samples, int channels, int rate);
  static double Integrated(const std::vector<float>& samples, int channels, int rate);
  // Mean square of the K-weighted signal over [from, to) frames, as LUFS (no gating).
  static double Momentary(const std::vector<float>& samples, int channels, int rate, size_t from,
                          size_t to);
};

}  // namespace Engine
