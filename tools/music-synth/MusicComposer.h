#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace Music {

// One note of the arrangement, in ticks of kTicksPerBeat per quarter note.
struct Note {
  int channel = 0;
  int key = 60;
  int velocity = 90;
  int64_t start = 0;
  int64_t length = 0;
};

// What makes a slot sound like itself: tempo, key, scale, harmony and the band.
struct Mood {
  std::string file;  // output name without extension
  uint64_t seed = 1;
  int bpm = 120;
  int bars = 32;   // bars of one loop (a multiple of 8)
  int tonic = 60;  // MIDI key of the tonic
  bool minor = false;
  std::vector<std::vector<int>> progressions;  // scale degrees (0-based) per bar, 4 or 8 long
  int melodyProgram = 0, chordProgram = 0, bassProgram = 32, padProgram = 48;
  int drumStyle = 0;     // 0 soft, 1 driving, 2 swing, 3 light
  double density = 0.6;  // how busy the melody is (0..1)
  int chordStyle = 0;    // 0 held chords, 1 arpeggio, 2 off-beat stabs
};

struct Arrangement {
  Mood mood;
  std::vector<Note> notes;
  int64_t loopTicks = 0;
};

inline constexpr int kTicksPerBeat = 480;
inline constexpr int kDrumChannel = 9;

// The four music slots in id order: main, race, land, shop.
std::vector<Mood> SlotMoods();

// Composes one loop of the mood; the same mood always gives the same notes.
Arrangement Compose(const Mood& mood);

// A standard MIDI file (format 1) of the arrangement played `repeats` times and then the first
// `extraBars` bars once more, so a render can be cut into a loop whose end flows into its start.
std::string ToMidi(const Arrangement& arrangement, int repeats, int extraBars);

// Seconds of one loop.
double LoopSeconds(const Mood& mood);

}  // namespace Music
