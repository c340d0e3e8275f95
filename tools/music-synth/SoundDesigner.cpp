/*
 * Builds sound effects from recipes and turns a recipe into samples. AllEffects lists them, giving
 * each a name, a length, a room amount and layers that mostly come from Tone, Hit and Arpeggio.
 * Render adds the layers of one effect into a mix, then lays the room over it, folds a loop's
 * overhang over its start and scales the peak, in that order, since each stage works on the result
 * of the one before. Nothing is kept between calls.
 */
#include "tools/music-synth/SoundDesigner.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Sfx {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Key 69 is 440 Hz and 12 keys double it, so key 81 gives 880.
double Note(int midi) {
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

Layer Tone(Wave w, double start, double length, double from, double to, double gain, double decay,
           double attack = 0.004) {
  Layer l;
  l.wave = w;
  l.start = start;
  l.length = length;
  l.from = from;
  l.to = to;
  l.gain = gain;
  l.decay = decay;
  l.attack = attack;
  return l;
}

// For noise, `from` and `to` are the centre of the band rather than a pitch; equal values keep it
// still. The attack is 1 ms against a tone's usual 4, for a sharper start.
Layer Hit(double start, double centre, double gain, double decay, double length = 0.08) {
  return Tone(Wave::Noise, start, length, centre, centre, gain, decay, 0.001);
}

// Notes one after another as bells, each with a click on top.
std::vector<Layer> Arpeggio(std::vector<int> notes, double step, double ring, double gain,
                            Wave w = Wave::Bell) {
  std::vector<Layer> out;
  for (size_t i = 0; i < notes.size(); ++i) {
    const double at = i * step;
    // The last note rings twice as long and decays half as fast. Render stops at the clip's end,
    // so a longer ring is cut: three notes 0.12 apart with ring 0.35 last until 0.94, while Start
    // is 0.9 long.
    const bool last = i + 1 == notes.size();
    out.push_back(
        Tone(w, at, last ? ring * 2 : ring, Note(notes[i]), Note(notes[i]), gain, last ? 3 : 6));
    out.push_back(
        Tone(Wave::Sine, at, ring, Note(notes[i] - 12), Note(notes[i] - 12), gain * 0.35, 5));
    out.push_back(Hit(at, 6000, gain * 0.25, 60, 0.03));
  }
  return out;
}

// A band-limited noise: white noise through a resonant band pass around `centre`.
struct Band {
  double low = 0, band = 0;
  // `low` and `band` carry over from sample to sample, so each stream needs its own Band, run in
  // order. At 44100 Hz the cap of 0.99 is reached from about 7300 Hz, so centres of 8000 and 9000
  // filter alike.
  double Run(double x, double centre, int rate) {
    const double f = std::min(0.99, 2.0 * std::sin(kPi * std::min(centre, rate * 0.2) / rate));
    low += f * band;
    const double high = x - low - 0.7 * band;
    band += f * high;
    return band;
  }
};

}  // namespace

std::vector<Effect> AllEffects() {
  std::vector<Effect> e;
  // The name is also the path of the clip under assets and goes into the noise seed in Render, so
  // renaming an effect changes its hiss.
  auto add = [&](const char* name, double length, double room, std::vector<Layer> layers) {
    e.push_back({std::string("Sounds/Race/") + name, length, room, false, std::move(layers)});
  };
  auto concat = [](std::vector<Layer> a, const std::vector<Layer>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  add("ButtonClick", 0.09, 0.05,
      {Hit(0, 3500, 0.6, 70, 0.03), Tone(Wave::Sine, 0, 0.06, 1400, 900, 0.5, 45)});
  add("Start", 0.9, 0.25,
      concat(Arpeggio({72, 76, 79}, 0.12, 0.35, 0.45), {Hit(0, 800, 0.3, 25, 0.15)}));
  // The held notes enter at 0.39 together with the fourth bell, which starts at 3 * 0.13.
  add("Win", 1.8, 0.3,
      concat(Arpeggio({72, 76, 79, 84}, 0.13, 0.4, 0.42),
             {Tone(Wave::Triangle, 0.39, 1.2, Note(60), Note(60), 0.3, 2.5),
              Tone(Wave::Triangle, 0.39, 1.2, Note(67), Note(67), 0.25, 2.5),
              Hit(0.39, 9000, 0.2, 6, 0.6)}));
  add("Lose", 1.5, 0.3,
      {Tone(Wave::Triangle, 0, 0.45, Note(67), Note(66), 0.45, 3),
       Tone(Wave::Triangle, 0.35, 0.45, Note(63), Note(62), 0.45, 3),
       Tone(Wave::Triangle, 0.7, 0.8, Note(60), Note(55), 0.45, 2.5),
       Tone(Wave::Sine, 0.7, 0.8, Note(48), Note(43), 0.35, 2.5)});
  add("Combo", 0.8, 0.2,
      {Tone(Wave::Square, 0, 0.45, 300, 1400, 0.3, 3), Tone(Wave::Sine, 0, 0.5, 150, 700, 0.35, 3),
       Hit(0, 2500, 0.4, 8, 0.4), Tone(Wave::Bell, 0.3, 0.45, Note(88), Note(88), 0.3, 5)});
  add("Booster", 0.7, 0.15,
      {Hit(0, 1200, 0.55, 5, 0.6), Tone(Wave::Square, 0, 0.55, 120, 520, 0.3, 4),
       Tone(Wave::Sine, 0, 0.3, 70, 160, 0.45, 8)});
  {
    // Tone takes no vibrato, so it is set on the layer before the layer joins the list.
    Layer boing = Tone(Wave::Triangle, 0, 0.5, 220, 660, 0.5, 5);
    boing.vibrato = 2.5;
    add("Spring", 0.6, 0.12,
        {Hit(0, 600, 0.5, 40, 0.05), boing, Tone(Wave::Sine, 0, 0.4, 110, 330, 0.3, 6)});
  }
  add("ParachuteOpen", 0.5, 0.1,
      {Hit(0, 900, 0.7, 12, 0.3), Hit(0.05, 2500, 0.4, 18, 0.25),
       Tone(Wave::Sine, 0, 0.25, 90, 60, 0.4, 14)});
  add("ParachuteClose", 0.4, 0.08,
      {Hit(0, 1500, 0.6, 16, 0.25), Tone(Wave::Sine, 0, 0.2, 160, 80, 0.3, 16)});
  add("Jump", 0.35, 0.08,
      {Hit(0, 700, 0.5, 35, 0.06), Tone(Wave::Triangle, 0, 0.25, 260, 620, 0.45, 9),
       Tone(Wave::Sine, 0, 0.2, 130, 310, 0.3, 10)});
  add("EndLine", 1.0, 0.3,
      concat(Arpeggio({79, 84, 88}, 0.09, 0.35, 0.4), {Hit(0, 7000, 0.3, 5, 0.5)}));
  add("LevelEndGem", 0.9, 0.3, Arpeggio({84, 88, 91, 96}, 0.07, 0.3, 0.38));
  add("WaterPipeEnter", 0.8, 0.2,
      {Hit(0, 500, 0.6, 4, 0.7), Tone(Wave::Sine, 0, 0.6, 700, 180, 0.35, 4),
       Tone(Wave::Sine, 0.1, 0.3, 1200, 400, 0.2, 8),
       Tone(Wave::Sine, 0.25, 0.3, 1500, 500, 0.15, 8)});
  add("VideoRewarded", 1.0, 0.25, Arpeggio({76, 79, 83, 88}, 0.1, 0.3, 0.4));
  add("ShopBuy", 0.8, 0.2,
      concat(Arpeggio({81, 86}, 0.08, 0.35, 0.42), {Hit(0, 5000, 0.4, 30, 0.05)}));
  add("LandItemUnlock", 1.0, 0.25,
      concat(Arpeggio({69, 73, 76, 81}, 0.09, 0.3, 0.4), {Hit(0, 400, 0.5, 20, 0.12)}));
  add("LandItemUpgrade", 0.9, 0.25, Arpeggio({73, 77, 80, 85}, 0.08, 0.3, 0.4));
  add("NewLandUnlock", 1.8, 0.35,
      concat(Arpeggio({67, 72, 76, 79, 84}, 0.12, 0.4, 0.38),
             {Tone(Wave::Triangle, 0.48, 1.2, Note(55), Note(55), 0.3, 2)}));
  {
    Layer sweep = Tone(Wave::Triangle, 0, 0.5, 400, 900, 0.35, 4);
    sweep.vibrato = 1.5;
    add("ThemeSwitch", 0.7, 0.25, {sweep, Hit(0, 6000, 0.25, 6, 0.5)});
  }
  add("Gem", 0.35, 0.15,
      {Tone(Wave::Bell, 0, 0.3, Note(88), Note(88), 0.45, 12),
       Tone(Wave::Bell, 0.045, 0.28, Note(93), Note(93), 0.4, 12), Hit(0, 8000, 0.2, 80, 0.02)});
  add("RunStart", 0.6, 0.15,
      {Hit(0, 300, 0.6, 15, 0.2), Tone(Wave::Square, 0, 0.4, 160, 420, 0.28, 5),
       Tone(Wave::Sine, 0, 0.3, 80, 160, 0.4, 7)});
  add("UnlockChest", 1.2, 0.3,
      concat({Hit(0, 300, 0.6, 18, 0.15), Hit(0.08, 1800, 0.4, 25, 0.1)},
             Arpeggio({76, 81, 85, 88}, 0.08, 0.35, 0.35)));
  add("Key", 0.8, 0.3,
      {Tone(Wave::Bell, 0, 0.5, Note(91), Note(91), 0.4, 5),
       Tone(Wave::Bell, 0.08, 0.6, Note(96), Note(96), 0.35, 4), Hit(0, 9000, 0.2, 30, 0.1)});
  add("InvetoryRewardPupup", 0.9, 0.25, Arpeggio({72, 79, 84}, 0.1, 0.35, 0.4));
  add("InventoryProgress", 0.35, 0.12,
      {Tone(Wave::Sine, 0, 0.25, 600, 1000, 0.45, 9), Hit(0, 4000, 0.2, 50, 0.04)});
  add("InventoryMiss", 0.6, 0.15,
      {Tone(Wave::Triangle, 0, 0.45, 440, 220, 0.45, 5), Hit(0, 500, 0.3, 20, 0.1)});
  add("InventoryGet", 0.9, 0.25, Arpeggio({79, 83, 86, 91}, 0.08, 0.3, 0.4));
  add("ShopRandomChose", 0.08, 0.05,
      {Tone(Wave::Bell, 0, 0.07, Note(83), Note(83), 0.45, 35), Hit(0, 5000, 0.3, 90, 0.02)});
  add("WinCounter", 0.07, 0.04,
      {Tone(Wave::Bell, 0, 0.06, Note(95), Note(95), 0.4, 45), Hit(0, 9000, 0.2, 90, 0.015)});
  add("OpenPopups", 0.25, 0.1,
      {Hit(0, 1800, 0.4, 25, 0.12), Tone(Wave::Sine, 0, 0.15, 500, 1100, 0.4, 12)});
  for (int k = 0; k < 3; ++k) {
    // The three contacts rise from A to C: tones start at 150, 210 and 270 Hz, noise sits at 700,
    // 1200 and 1700 Hz.
    const double pitch = 150.0 + 60.0 * k;
    add((std::string("Contact") + "ABC"[k]).c_str(), 0.3, 0.1,
        {Hit(0, 700 + 500 * k, 0.7, 25, 0.12),
         Tone(Wave::Sine, 0, 0.2, pitch, pitch * 0.7, 0.5, 18),
         Tone(Wave::Triangle, 0.01, 0.12, pitch * 2.7, pitch * 2.2, 0.2, 25)});
  }
  // Loops: two footsteps, and wind in the canopy.
  Effect walk{"Sounds/Race/Walk",
              0.5,
              0,
              true,
              {Hit(0, 400, 0.6, 30, 0.09), Tone(Wave::Sine, 0, 0.08, 120, 80, 0.45, 35),
               Hit(0.25, 450, 0.55, 30, 0.09), Tone(Wave::Sine, 0.25, 0.08, 110, 75, 0.4, 35)}};
  e.push_back(walk);
  // Decay 0 on noise in a loop makes Render fill the clip and its overhang, so the length 1.2 is
  // not used. With no attack the wind does not fade in at the seam.
  Layer wind = Hit(0, 500, 0.9, 0, 1.2);
  wind.attack = 0;
  wind.vibrato = 0;
  e.push_back({"Sounds/Race/ParachuteIdle", 1.0, 0, true, {wind}});
  return e;
}

std::vector<float> Render(const Effect& effect, int rate) {
  const size_t n = static_cast<size_t>(effect.length * rate);
  // Loops render a little longer and fold the overhang over their start.
  const size_t total = effect.loop ? n + n / 4 : n;
  std::vector<double> mix(total, 0.0);
  uint64_t seed = 0x2545F4914F6CDD1Dull ^ std::hash<std::string>{}(effect.file);
  auto noise = [&]() {
    // Xorshift: the same start gives the same noise. All noise layers of an effect draw from this
    // one stream, so adding one changes the hiss of those after it. Results lie between -1 and 1
    // in steps of 0.0001.
    seed ^= seed << 13;
    seed ^= seed >> 7;
    seed ^= seed << 17;
    return static_cast<double>(seed % 20001) / 10000.0 - 1.0;
  };
  for (const Layer& l : effect.layers) {
    const size_t start = static_cast<size_t>(l.start * rate);
    const size_t len = effect.loop && l.wave == Wave::Noise && l.decay == 0
                           ? total
                           : static_cast<size_t>(l.length * rate);
    double phase = 0;
    Band band;
    for (size_t i = 0; i < len && start + i < total; ++i) {
      const double t = static_cast<double>(i) / rate;
      const double u = len > 1 ? static_cast<double>(i) / (len - 1) : 0;
      // The glide is even in pitch, not in hertz: from 220 to 660 it stands at about 381 halfway.
      // Both ends must be above zero.
      double f = l.from * std::pow(l.to / l.from, u);
      // `vibrato` is a depth in semitones up and down, six times a second.
      if (l.vibrato > 0) f *= std::pow(2.0, l.vibrato / 12.0 * std::sin(2 * kPi * 6 * t));
      // Adding up the phase keeps the wave unbroken while f changes; computing it from f * t would
      // make it jump.
      phase += 2 * kPi * f / rate;
      double s;
      switch (l.wave) {
        case Wave::Triangle:
          s = 2 / kPi * std::asin(std::sin(phase));
          break;
        case Wave::Square:  // a soft square: odd harmonics only up to the ninth
          s = 0;
          for (int h = 1; h <= 9; h += 2) s += std::sin(phase * h) / h;
          s *= 0.9;
          break;
        case Wave::Bell:  // two inharmonic partials on a sine, the way small bells ring
          s = std::sin(phase) + 0.45 * std::sin(phase * 2.76) * std::exp(-t * 18) +
              0.25 * std::sin(phase * 5.4) * std::exp(-t * 30);
          s *= 0.65;
          break;
        case Wave::Noise:
          s = band.Run(noise(), f, rate) * 1.6;
          // One swell per clip length, so the overhang has the same swell as the start it is
          // folded over.
          if (effect.loop && l.decay == 0) s *= 0.8 + 0.2 * std::sin(2 * kPi * t / effect.length);
          break;
        default:
          s = std::sin(phase);
      }
      double env = l.attack > 0 ? std::min(1.0, t / l.attack) : 1.0;
      // `decay` is a rate per second: at 5 the level falls to about 37 percent after 0.2 seconds.
      env *= std::exp(-l.decay * t);
      env *= std::min(1.0, static_cast<double>(len - i) / (0.004 * rate));  // no click at the end
      mix[start + i] += l.gain * env * s;
    }
  }
  if (effect.room > 0) {
    // A small room: four feedback combs into the dry signal.
    const double delays[] = {0.0297, 0.0371, 0.0411, 0.0437};
    std::vector<double> wet(total, 0.0);
    for (double d : delays) {
      const size_t dl = static_cast<size_t>(d * rate);
      std::vector<double> line(total, 0.0);
      for (size_t i = 0; i < total; ++i) {
        // Each comb feeds back 0.72 of its own output; at 1 or more the echoes would not die away.
        // The delays differ so that the echoes spread out, and `mix` stays untouched until all
        // four combs have read it.
        line[i] = mix[i] + (i >= dl ? 0.72 * line[i - dl] : 0.0);
        wet[i] += line[i] * 0.25;
      }
    }
    for (size_t i = 0; i < total; ++i) mix[i] += effect.room * wet[i];
    // The tail fades out before the clip ends.
    const size_t fade = std::min(total, static_cast<size_t>(0.05 * rate));
    // i counts back from the end, so the very last sample becomes 0.
    for (size_t i = 0; i < fade; ++i) mix[total - 1 - i] *= static_cast<double>(i) / fade;
  }
  if (effect.loop) {
    const size_t over = total - n;
    for (size_t i = 0; i < over; ++i) {
      const double t = static_cast<double>(i) / over;
      // At i = 0 the output is the sample that followed the clip's last one, so the jump back to
      // the start carries the sound on, then blends into the start proper. A one-second loop at
      // 44100 Hz renders 55125 samples, 11025 of them overhang.
      mix[i] = mix[i] * t + mix[n + i] * (1 - t);
    }
    mix.resize(n);
  }
  // The tiny floor keeps a silent mix from dividing by zero. As the peak always ends at 0.7, layer
  // gains only set the balance within an effect, not its loudness against others.
  double peak = 1e-9;
  for (double v : mix) peak = std::max(peak, std::fabs(v));
  std::vector<float> out(mix.size());
  for (size_t i = 0; i < mix.size(); ++i) out[i] = static_cast<float>(mix[i] / peak * 0.7);
  return out;
}

}  // namespace Sfx
