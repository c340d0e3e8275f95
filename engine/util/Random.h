#pragma once
#include <cstdint>
#include <random>
#include <string>

namespace Engine {

// A seeded pseudo-random generator. The same seed gives the same sequence on every run and
// machine: the engine is the standard 64-bit Mersenne Twister, whose output the language fixes,
// and the mapping to ranges is our own (the standard distributions differ between libraries).
class Random {
 public:
  explicit Random(uint64_t seed = 0) : engine_(seed) {}

  void Seed(uint64_t seed) { engine_.seed(seed); }
  // A whole number in [a, b); a when the range is empty (b <= a).
  int Int(int a, int b);
  // A float in [a, b], both ends included.
  float Float(float a, float b);
  // A float in [0, 1], both ends included.
  float Value();
  // A whole number in [0, bound) for a bound above 0, else 0.
  uint64_t Below(uint64_t bound);
  uint64_t NextBits() { return engine_(); }
  // The generator's whole state as text, and back (false, unchanged, for text that is not one).
  std::string State() const;
  bool SetState(const std::string& text);

  // The engine's shared source (main thread only), seeded from the run's --seed on first use.
  static Random& Global();
  static void SeedGlobal(uint64_t seed) { Global().Seed(seed); }

 private:
  std::mt19937_64 engine_;
};

}  // namespace Engine
