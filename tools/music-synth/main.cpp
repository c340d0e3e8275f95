// zel-music-synth: writes the game's background music loops as 16-bit mono WAV files.
// Each track is a short chord progression with a bass line and a soft arpeggio, built to loop
// seamlessly (whole bars, fades of a few milliseconds at the joins).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {
constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

struct Track {
  const char* file;
  double bpm;
  std::vector<std::vector<int>> chords;  // MIDI notes per bar
  double brightness;                     // harmonic content of the arpeggio
};

double Freq(int midi) {
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

std::vector<int16_t> Render(const Track& t) {
  const double beat = 60.0 / t.bpm;
  const double bar = beat * 4;
  const size_t total = static_cast<size_t>(bar * t.chords.size() * kRate);
  std::vector<double> mix(total, 0.0);
  for (size_t b = 0; b < t.chords.size(); ++b) {
    const auto& chord = t.chords[b];
    const size_t barStart = static_cast<size_t>(b * bar * kRate);
    // Bass: the root an octave down, one note per beat.
    for (int k = 0; k < 4; ++k) {
      double f = Freq(chord[0] - 12);
      size_t start = barStart + static_cast<size_t>(k * beat * kRate);
      size_t len = static_cast<size_t>(beat * 0.9 * kRate);
      for (size_t i = 0; i < len && start + i < total; ++i) {
        double tt = static_cast<double>(i) / kRate;
        double env = std::exp(-3.0 * tt) * std::min(1.0, i / 80.0);
        mix[start + i] += 0.28 * env * std::sin(2 * kPi * f * tt);
      }
    }
    // Arpeggio: chord notes in eighths.
    for (int k = 0; k < 8; ++k) {
      double f = Freq(chord[k % chord.size()] + 12 * (k / 4 % 2));
      size_t start = barStart + static_cast<size_t>(k * beat / 2 * kRate);
      size_t len = static_cast<size_t>(beat / 2 * kRate);
      for (size_t i = 0; i < len && start + i < total; ++i) {
        double tt = static_cast<double>(i) / kRate;
        double env =
            std::exp(-6.0 * tt) * std::min(1.0, i / 60.0) * std::min(1.0, (len - i) / 60.0);
        double v = std::sin(2 * kPi * f * tt) + t.brightness * std::sin(4 * kPi * f * tt) / 2;
        mix[start + i] += 0.16 * env * v;
      }
    }
  }
  std::vector<int16_t> out(total);
  for (size_t i = 0; i < total; ++i) {
    double edge = std::min(1.0, std::min(i, total - 1 - i) / 200.0);  // clean loop joins
    double v = std::tanh(mix[i]) * edge;
    out[i] = static_cast<int16_t>(std::lround(v * 30000));
  }
  return out;
}

bool WriteWav(const std::filesystem::path& path, const std::vector<int16_t>& samples) {
  std::ofstream f(path, std::ios::binary);
  auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
  const uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
  f.write("RIFF", 4);
  u32(36 + bytes);
  f.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(1);
  u32(kRate);
  u32(kRate * 2);
  u16(2);
  u16(16);
  f.write("data", 4);
  u32(bytes);
  f.write(reinterpret_cast<const char*>(samples.data()), bytes);
  return static_cast<bool>(f);
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || std::string(argv[1]) == "--help") {
    std::cout << "Usage: zel-music-synth OUTPUT_DIR\n"
                 "Writes Music_0_Main.wav, Music_1_Race.wav, Music_2_Land.wav and\n"
                 "Music_3_Shop.wav (22050 Hz, 16-bit mono loops) into OUTPUT_DIR.\n";
    return argc == 2 ? 0 : 2;
  }
  const std::filesystem::path out = argv[1];
  std::filesystem::create_directories(out);
  const std::vector<Track> tracks = {
      {"Music_0_Main.wav", 100, {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}}, 0.3},
      {"Music_1_Race.wav", 140, {{62, 65, 69}, {58, 62, 65}, {60, 64, 67}, {57, 61, 64}}, 0.8},
      {"Music_2_Land.wav", 84, {{65, 69, 72}, {62, 65, 69}, {58, 62, 65}, {60, 64, 67}}, 0.2},
      {"Music_3_Shop.wav", 116, {{67, 71, 74}, {64, 67, 71}, {60, 64, 67}, {62, 66, 69}}, 0.5},
  };
  for (const Track& t : tracks) {
    if (!WriteWav(out / t.file, Render(t))) {
      std::cerr << "zel-music-synth: can't write " << out / t.file << "\n";
      return 1;
    }
  }
  return 0;
}
