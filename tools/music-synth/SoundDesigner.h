#pragma once
#include <string>
#include <vector>

// The game's sound effects, each built from layers: a noisy transient for the hit, a tonal body
// (tones, sweeps, bells) and a short room tail, so effects sound like objects and not beeps.
namespace Sfx {

enum class Wave { Sine, Triangle, Square, Bell, Noise };

struct Layer {
  Wave wave = Wave::Sine;
  double start = 0;     // seconds into the effect
  double length = 0.2;  // seconds
  double from = 440;    // frequency at the start (Hz); for noise the filter's centre
  double to = 440;      // frequency at the end (exponential glide)
  double gain = 0.5;
  double attack = 0.004;
  double decay = 8;    // exponential decay per second
  double vibrato = 0;  // depth in semitones at 6 Hz
};

struct Effect {
  std::string file;  // path under assets without extension
  double length = 0.5;
  double room = 0.15;  // share of the reverb tail
  bool loop = false;   // loops are cut so that their end flows into their start
  std::vector<Layer> layers;
};

std::vector<Effect> AllEffects();
// Mono samples at `rate`, peaking at about -3 dBFS.
std::vector<float> Render(const Effect& effect, int rate);

}  // namespace Sfx
