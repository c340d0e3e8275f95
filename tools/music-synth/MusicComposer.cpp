/*
 * Writes a piece of music from a Mood and a seed, and turns it into the bytes of a MIDI file.
 * Compose first lays out one scale degree per bar, then lets melody, chords, bass and drums add
 * their notes to one list, all reading that harmony except the drums. ToMidi repeats the list over
 * time, sorts it by channel into tracks and lets Chunk encode each track. The parts share one
 * random generator, so the order in which they run is part of the result.
 */
#include "tools/music-synth/MusicComposer.h"

#include <algorithm>
#include <map>

namespace Music {

namespace {

// With 480 ticks a beat, an eighth is 240 ticks and a bar 1920.
constexpr int kBar = 4 * kTicksPerBeat;
constexpr int kEighth = kTicksPerBeat / 2;
enum Channel { kMelody = 0, kChords = 1, kBass = 2, kPad = 3 };

// A small generator of our own: the same numbers on every compiler and library.
class Dice {
 public:
  explicit Dice(uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 0x1234567ull) {}
  // Each draw moves the state by a fixed odd step and mixes a copy of it, so a number depends on
  // nothing but the seed and how many draws came before.
  uint64_t Next() {
    uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // An n of zero or less gives 0 without using up a draw.
  int Int(int n) { return n > 0 ? static_cast<int>(Next() % static_cast<uint64_t>(n)) : 0; }
  bool Chance(double p) { return static_cast<double>(Next() % 10000) < p * 10000.0; }

 private:
  uint64_t s_;
};

const std::vector<int>& Scale(bool minor) {
  static const std::vector<int> major{0, 2, 4, 5, 7, 9, 11};
  static const std::vector<int> natural{0, 2, 3, 5, 7, 8, 10};
  return minor ? natural : major;
}

// The key of scale step `step` (any integer, octaves wrap) above the tonic.
int KeyOf(const Mood& m, int step) {
  const auto& s = Scale(m.minor);
  // Integer division rounds towards zero, so negative steps need the + 6 to round down: step -1
  // gives octave -1 and place 6, which in major is 11 - 12, one semitone under the tonic.
  int octave = step >= 0 ? step / 7 : -((-step + 6) / 7);
  int inOctave = step - octave * 7;
  return m.tonic + octave * 12 + s[inOctave];
}

// True for the root, third and fifth of the triad on `degree`, in any octave; the + 7 keeps the
// remainder positive for steps below the degree.
bool IsChordStep(int step, int degree) {
  int d = ((step - degree) % 7 + 7) % 7;
  return d == 0 || d == 2 || d == 4;
}

// The degree of each bar of the loop: sections of 8 bars in an A A B A ... order.
std::vector<int> Harmony(const Mood& m, std::vector<int>& sectionOfBar) {
  static const int order[] = {0, 0, 1, 0, 2, 1, 0, 1};
  std::vector<int> bars;
  for (int b = 0; b < m.bars; ++b) {
    int section = b / 8;
    // A mood with fewer than three progressions reuses them through the remainder, and a short
    // progression repeats inside its section. Bar 10 lies in section 1, which plays progression 0,
    // so it takes entry 2. No progression may be empty, as its size is a divisor.
    const auto& prog = m.progressions[order[section % 8] % m.progressions.size()];
    bars.push_back(prog[(b % 8) % prog.size()]);
    sectionOfBar.push_back(order[section % 8] % static_cast<int>(m.progressions.size()));
  }
  return bars;
}

void Add(std::vector<Note>& out, int channel, int key, int velocity, int64_t start,
         int64_t length) {
  out.push_back({channel, std::clamp(key, 0, 127), std::clamp(velocity, 1, 127), start, length});
}

// A two-bar rhythm in eighths: lengths that fill 16 eighths, negative for rests.
std::vector<int> Motif(Dice& dice, double density) {
  std::vector<int> r;
  int left = 16;
  while (left > 0) {
    int len;
    const int roll = dice.Int(100);
    // With density 0.5, rolls 0 to 29 give an eighth, 30 to 84 a quarter and the rest a half note.
    if (roll < density * 60)
      len = 1;
    else if (roll < 85)
      len = 2;
    else
      len = left >= 4 ? 4 : 2;
    if (left <= 4 && r.size() > 3) len = left;  // the phrase ends on a long note
    len = std::min(len, left);
    // The first two entries always sound. A rest keeps its length in the sum of 16, so the phrase
    // still fills two bars.
    bool rest = r.size() > 1 && dice.Chance(0.12);
    r.push_back(rest ? -len : len);
    left -= len;
  }
  return r;
}

// Rhythm and contour are drawn once, when a kind of section first appears, and reused for its
// later phrases, so repeats are recognisable. `step` carries on from phrase to phrase, which keeps
// the line connected.
void Melody(const Mood& m, Dice& dice, const std::vector<int>& harmony,
            const std::vector<int>& sectionOfBar, std::vector<Note>& out) {
  std::map<int, std::vector<int>> motifs;  // one rhythm per kind of section
  std::map<int, std::vector<int>> contours;
  int step = 7;  // start an octave above the tonic
  for (int phrase = 0; phrase * 2 < m.bars; ++phrase) {
    const int bar0 = phrase * 2;
    const int kind = sectionOfBar[bar0];
    if (!motifs.count(kind)) {
      motifs[kind] = Motif(dice, m.density);
      std::vector<int> c;
      for (size_t i = 0; i < motifs[kind].size(); ++i) c.push_back(dice.Int(5) - 2);
      contours[kind] = c;
    }
    const bool cadence = (bar0 % 8) == 6;  // last phrase of a section
    const auto& rhythm = motifs[kind];
    const auto& contour = contours[kind];
    int64_t at = static_cast<int64_t>(bar0) * kBar;
    for (size_t i = 0; i < rhythm.size(); ++i) {
      const int len = std::abs(rhythm[i]);
      const int bar = static_cast<int>(at / kBar);
      const int degree = harmony[std::min(bar, m.bars - 1)];
      const bool strong = (at % kTicksPerBeat) == 0;
      if (rhythm[i] > 0) {
        int move = contour[i];
        if (dice.Chance(0.25)) move += dice.Int(3) - 1;  // the repeat is never quite the same
        step += move;
        if (step > 12) step -= 2;
        if (step < 2) step += 2;
        // The loop tries one step up, then one below the start: over degree 0, step 5 goes to 6
        // and then to 4, the fifth.
        if (strong || len >= 4) {
          // Strong beats and long notes sit on the chord.
          for (int d = 0; d < 3 && !IsChordStep(step, degree); ++d) step += (d % 2 ? -2 : 1);
        }
        if (cadence && i + 1 == rhythm.size()) {
          // Whole octaves above the degree are kept and the rest is dropped: degree 4 with step 12
          // gives 11. Low results go up an octave, so degree 3 with step 5 gives 3 and then 10.
          step = degree + ((step - degree) / 7) * 7;  // the phrase lands on the chord's root
          if (step < 4) step += 7;
        }
        const int velocity = (strong ? 96 : 84) + dice.Int(10);
        Add(out, kMelody, KeyOf(m, step), velocity, at, len * kEighth - 20);
      }
      at += len * kEighth;
    }
  }
}

void Chords(const Mood& m, Dice& dice, const std::vector<int>& harmony, std::vector<Note>& out) {
  for (int b = 0; b < m.bars; ++b) {
    const int d = harmony[b];
    const int64_t at = static_cast<int64_t>(b) * kBar;
    // A close voicing around the tonic, below the melody.
    std::vector<int> keys;
    for (int k : {0, 2, 4}) {
      // The window from tonic - 6 to tonic + 7 is wider than an octave, so the two loops cannot
      // undo each other. With tonic 65 in major, degree 4 gives 72, 76 and 79, which become 72, 64
      // and 67.
      int key = KeyOf(m, d + k);
      while (key > m.tonic + 7) key -= 12;
      while (key < m.tonic - 6) key += 12;
      keys.push_back(key);
    }
    // The arpeggio pattern picks keys by height, so they must be in order.
    std::sort(keys.begin(), keys.end());
    if (m.chordStyle == 0) {
      for (int key : keys) Add(out, kChords, key, 64 + dice.Int(6), at, kBar - 30);
    } else if (m.chordStyle == 1) {
      static const int pattern[] = {0, 1, 2, 1, 0, 2, 1, 2};
      // Eighths 5 and 7 take the top key an octave up. Each note lasts two eighths and rings into
      // the next, the last one over the bar line.
      for (int e = 0; e < 8; ++e)
        Add(out, kChords, keys[pattern[e]] + (e >= 4 && e % 2 ? 12 : 0), 62 + dice.Int(10),
            at + e * kEighth, kEighth * 2);
    } else {
      for (int beat = 0; beat < 4; ++beat)
        for (int key : keys)
          Add(out, kChords, key, 70 + dice.Int(8), at + beat * kTicksPerBeat + kEighth,
              kEighth - 40);
    }
    for (int key : keys) Add(out, kPad, key + 12, 44, at, kBar - 10);
  }
}

void Bass(const Mood& m, Dice& dice, const std::vector<int>& harmony, std::vector<Note>& out) {
  for (int b = 0; b < m.bars; ++b) {
    const int d = harmony[b];
    // The last bar looks ahead to the first, so the walk leads back into the loop.
    const int next = harmony[(b + 1) % m.bars];
    const int root = KeyOf(m, d) - 24 + (KeyOf(m, d) - 24 < m.tonic - 31 ? 12 : 0);
    const int64_t at = static_cast<int64_t>(b) * kBar;
    switch (m.drumStyle) {
      case 1:  // driving eighths, the octave on the off-beats
        for (int e = 0; e < 8; ++e)
          Add(out, kBass, root + (e % 4 == 3 ? 12 : 0), e % 2 ? 78 : 96, at + e * kEighth,
              kEighth - 30);
        break;
      case 2: {  // walking: root, third, fifth, then a step towards the next root
        int steps[4] = {d, d + 2, d + 4, next + (dice.Chance(0.5) ? 1 : -1)};
        for (int q = 0; q < 4; ++q) {
          // Keys are brought within 5 below and 9 above the bar's root. With tonic 58 in major,
          // degree 4 has root 41; approaching degree 0 from below is step -1, key 33, which goes
          // up to 45.
          int key = KeyOf(m, steps[q]) - 24;
          while (key > root + 9) key -= 12;
          while (key < root - 5) key += 12;
          Add(out, kBass, key, 88 + dice.Int(8), at + q * kTicksPerBeat, kTicksPerBeat - 40);
        }
        break;
      }
      default:  // root on one, fifth on three, a pickup now and then
        Add(out, kBass, root, 96, at, kTicksPerBeat * 2 - 40);
        Add(out, kBass, KeyOf(m, d + 4) - 24 + (KeyOf(m, d + 4) - 24 > root + 9 ? -12 : 0), 86,
            at + 2 * kTicksPerBeat, kTicksPerBeat + kEighth - 40);
        if (dice.Chance(0.5)) Add(out, kBass, root, 80, at + 3 * kTicksPerBeat + kEighth, kEighth);
    }
  }
}

void Drums(const Mood& m, Dice& dice, std::vector<Note>& out) {
  enum {
    kKick = 36,
    kStick = 37,
    kSnare = 38,
    kHat = 42,
    kOpenHat = 46,
    kCrash = 49,
    kRide = 51,
    kTamb = 54,
    kShaker = 70
  };
  // Every hit takes one draw for its velocity, so an added or removed hit shifts the draws of
  // those after it.
  auto hit = [&](int key, int velocity, int64_t at) {
    Add(out, kDrumChannel, key, velocity + dice.Int(8), at, kEighth / 2);
  };
  for (int b = 0; b < m.bars; ++b) {
    const int64_t at = static_cast<int64_t>(b) * kBar;
    const bool fill = b % 8 == 7;
    if (b % 8 == 0 && m.drumStyle == 1) hit(kCrash, 90, at);
    for (int e = 0; e < 8; ++e) {
      const int64_t t = at + e * kEighth;
      // 80 ticks late puts the off-beat at 320 of 480, two thirds through the beat, as in a
      // triplet.
      const int64_t swing = e % 2 ? kEighth / 3 : 0;  // late off-beats in the swing style
      switch (m.drumStyle) {
        case 1:
          if (e == 0 || e == 3 || e == 4) hit(kKick, 104, t);
          if (e == 2 || e == 6) hit(kSnare, 100, t);
          hit(e == 7 ? kOpenHat : kHat, e % 2 ? 60 : 78, t);
          if (fill && e >= 6) hit(kSnare, 92, t + kEighth / 2);
          break;
        case 2:
          if (e == 0) hit(kKick, 74, t);
          if (e == 2 || e == 6) hit(kStick, 70, t);
          if (e % 2 == 0 || e == 3 || e == 7) hit(kRide, e % 2 ? 56 : 72, t + swing);
          break;
        case 3:
          hit(kShaker, e % 2 ? 44 : 58, t);
          if (e == 0 || e == 5) hit(kKick, 76, t);
          if (e == 2 || e == 6) hit(kTamb, 58, t);
          break;
        default:
          if (e == 0 || e == 4) hit(kKick, 84, t);
          if (e == 2 || e == 6) hit(kStick, 74, t);
          if (e % 2 == 0) hit(kHat, 56, t);
          if (fill && e >= 6) hit(kSnare, 70, t);
      }
    }
  }
}

void Put(std::string& s, uint32_t v, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// MIDI's variable-length number: seven bits a byte, the top bit set on all but the last. The bytes
// are gathered lowest first and written in reverse, so 480 becomes 83 60 in hex.
void PutVar(std::string& s, uint32_t v) {
  char buf[5];
  int n = 0;
  buf[n++] = static_cast<char>(v & 0x7F);
  while (v >>= 7) buf[n++] = static_cast<char>((v & 0x7F) | 0x80);
  while (n) s.push_back(buf[--n]);
}

struct Event {
  int64_t tick;
  int order;  // note-offs before note-ons at the same tick
  std::string bytes;
};

std::string Chunk(std::vector<Event> events, int64_t endTick) {
  // Sorting comes first because the time from one event to the next cannot be negative. It is
  // stable, so events of the same tick and order, such as program and volume at tick 0, stay as
  // pushed.
  std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
    return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
  });
  std::string body;
  int64_t last = 0;
  for (const Event& e : events) {
    PutVar(body, static_cast<uint32_t>(e.tick - last));
    body += e.bytes;
    last = e.tick;
  }
  PutVar(body, static_cast<uint32_t>(std::max<int64_t>(0, endTick - last)));
  body += std::string("\xFF\x2F\x00", 3);
  std::string chunk = "MTrk";
  Put(chunk, static_cast<uint32_t>(body.size()), 4);
  return chunk + body;
}

}  // namespace

double LoopSeconds(const Mood& mood) {
  // Four beats a bar: 40 bars at 112 bpm last 40 * 4 * 60 / 112, about 85.7 seconds.
  return mood.bars * 4 * 60.0 / mood.bpm;
}

// Eight degrees fill one section, so a mood of 40 bars plays its progressions in the order 0, 0,
// 1, 0, 2. A change to seed, harmony or style changes the notes, and with them the MIDI the tests
// compare with the committed files.
std::vector<Mood> SlotMoods() {
  std::vector<Mood> moods(4);
  // Main: bright and friendly, a pop progression on electric piano and vibraphone.
  moods[0].file = "Music_0_Main";
  moods[0].seed = 101;
  moods[0].bpm = 112;
  moods[0].bars = 40;
  moods[0].tonic = 65;  // F major
  moods[0].progressions = {
      {0, 4, 5, 3, 0, 4, 3, 4}, {5, 3, 0, 4, 5, 3, 1, 4}, {3, 4, 2, 5, 3, 4, 0, 4}};
  moods[0].melodyProgram = 11;  // vibraphone
  moods[0].chordProgram = 4;    // electric piano
  moods[0].bassProgram = 33;    // finger bass
  moods[0].padProgram = 49;     // slow strings
  moods[0].drumStyle = 0;
  moods[0].chordStyle = 2;
  moods[0].density = 0.5;
  // Race: minor and driving, synth brass over eighth-note bass.
  moods[1].file = "Music_1_Race";
  moods[1].seed = 202;
  moods[1].bpm = 144;
  moods[1].bars = 56;
  moods[1].tonic = 62;  // D minor
  moods[1].minor = true;
  moods[1].progressions = {
      {0, 5, 2, 6, 0, 5, 3, 4}, {3, 4, 0, 5, 3, 4, 6, 4}, {5, 6, 0, 0, 5, 6, 4, 4}};
  moods[1].melodyProgram = 81;  // saw lead
  moods[1].chordProgram = 62;   // synth brass
  moods[1].bassProgram = 38;    // synth bass
  moods[1].padProgram = 50;     // synth strings
  moods[1].drumStyle = 1;
  moods[1].chordStyle = 2;
  moods[1].density = 0.75;
  // Land: calm and airy, flute over harp arpeggios.
  moods[2].file = "Music_2_Land";
  moods[2].seed = 303;
  moods[2].bpm = 88;
  moods[2].bars = 32;
  moods[2].tonic = 67;  // G major
  moods[2].progressions = {{0, 2, 3, 4, 0, 2, 3, 4}, {3, 0, 3, 4, 5, 2, 3, 4}};
  moods[2].melodyProgram = 73;  // flute
  moods[2].chordProgram = 46;   // harp
  moods[2].bassProgram = 32;    // acoustic bass
  moods[2].padProgram = 89;     // warm pad
  moods[2].drumStyle = 3;
  moods[2].chordStyle = 1;
  moods[2].density = 0.35;
  // Shop: jazzy and bouncy, marimba and piano with a walking bass.
  moods[3].file = "Music_3_Shop";
  moods[3].seed = 404;
  moods[3].bpm = 120;
  moods[3].bars = 40;
  moods[3].tonic = 58;  // B flat major
  moods[3].progressions = {
      {1, 4, 0, 5, 1, 4, 0, 4}, {3, 2, 1, 4, 3, 2, 1, 4}, {5, 1, 4, 0, 5, 1, 4, 4}};
  moods[3].melodyProgram = 12;  // marimba
  moods[3].chordProgram = 0;    // piano
  moods[3].bassProgram = 32;    // acoustic bass
  moods[3].padProgram = 48;     // strings
  moods[3].drumStyle = 2;
  moods[3].chordStyle = 2;
  moods[3].density = 0.6;
  return moods;
}

Arrangement Compose(const Mood& mood) {
  Arrangement a;
  a.mood = mood;
  a.loopTicks = static_cast<int64_t>(mood.bars) * kBar;
  // The notes stay empty here but loopTicks is set; without progressions Harmony would divide by
  // zero.
  if (mood.progressions.empty() || mood.bars <= 0) return a;
  Dice dice(mood.seed);
  std::vector<int> sectionOfBar;
  const std::vector<int> harmony = Harmony(mood, sectionOfBar);
  // One Dice runs through the parts in this order, so an extra draw in the melody changes chords,
  // bass and drums too.
  Melody(mood, dice, harmony, sectionOfBar, a.notes);
  Chords(mood, dice, harmony, a.notes);
  Bass(mood, dice, harmony, a.notes);
  Drums(mood, dice, a.notes);
  return a;
}

std::string ToMidi(const Arrangement& a, int repeats, int extraBars) {
  const int64_t end = a.loopTicks * repeats + static_cast<int64_t>(extraBars) * kBar;
  std::string file = "MThd";
  Put(file, 6, 4);
  Put(file, 1, 2);
  Put(file, 6, 2);  // tempo track and five parts
  Put(file, kTicksPerBeat, 2);
  {
    std::vector<Event> tempo;
    std::string t("\xFF\x51\x03", 3);
    // Microseconds per beat in three bytes: 112 bpm gives 535714. Below 4 bpm the value would no
    // longer fit.
    Put(t, static_cast<uint32_t>(60000000 / a.mood.bpm), 3);
    tempo.push_back({0, 0, t});
    tempo.push_back({0, 0, std::string("\xFF\x58\x04\x04\x02\x18\x08", 7)});
    file += Chunk(tempo, end);
  }
  const int programs[] = {a.mood.melodyProgram, a.mood.chordProgram, a.mood.bassProgram,
                          a.mood.padProgram};
  const int volumes[] = {100, 78, 100, 60, 96};
  const int channels[] = {kMelody, kChords, kBass, kPad, kDrumChannel};
  for (int part = 0; part < 5; ++part) {
    const int ch = channels[part];
    std::vector<Event> ev;
    auto control = [&](int cc, int value) {
      ev.push_back(
          {0, 0, {static_cast<char>(0xB0 | ch), static_cast<char>(cc), static_cast<char>(value)}});
    };
    // The drum part sends no program, and `programs` has just four entries.
    if (part < 4)
      ev.push_back({0, 0, {static_cast<char>(0xC0 | ch), static_cast<char>(programs[part])}});
    control(7, volumes[part]);
    control(91, part == 4 ? 30 : 60);  // reverb send
    // One pass more than `repeats` supplies the extra bars. Notes from `end` on are skipped, so
    // with one repeat and no extra bars the second pass adds none.
    for (int r = 0; r <= repeats; ++r) {
      const int64_t offset = a.loopTicks * r;
      for (const Note& n : a.notes) {
        if (n.channel != ch) continue;
        const int64_t start = offset + n.start;
        if (start >= end) continue;
        // Notes that ring past the end are cut there, so none is left sounding.
        const int64_t stop = std::min(end, start + n.length);
        ev.push_back({start,
                      1,
                      {static_cast<char>(0x90 | ch), static_cast<char>(n.key),
                       static_cast<char>(n.velocity)}});
        // Order 0 puts the note-off ahead of a note-on at the same tick. The arpeggio's middle key
        // ends on eighth 3 just as it starts again, and the other way round the new note would be
        // silenced at once.
        ev.push_back({stop, 0, {static_cast<char>(0x80 | ch), static_cast<char>(n.key), 0}});
      }
    }
    file += Chunk(std::move(ev), end);
  }
  return file;
}

}  // namespace Music
