// zel-music-synth: composes the game's music (one track per slot) as MIDI, renders it with
// fluidsynth and a General MIDI sound bank, cuts a seamless loop, normalises the loudness and
// encodes 44.1 kHz stereo Ogg Vorbis into assets/Musics. Run by the content step, not the build.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "engine/audio/Loudness.h"
#include "tools/music-synth/MusicComposer.h"
#include "tools/music-synth/SoundDesigner.h"
#include "tools/music-synth/WavFile.h"

namespace fs = std::filesystem;

namespace {

// One rate for the fluidsynth render, the loop cut, the loudness measurement and the files
// written; the sample counts below are right only while these agree.
constexpr int kRate = 44100;
constexpr double kTargetLufs = -16.0;
// Bars played after the second pass of the loop. They supply the audio that RenderMusic blends
// into the loop's opening, so they must last at least as long as the blend.
constexpr int kExtraBars = 2;

// Runs a program without a shell; true when it exits with 0.
bool Run(const std::vector<std::string>& args) {
  // The pointers lead into the strings of args, which stay alive and unchanged until the child has
  // called execvp. The list must end with a null pointer.
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    // execvp comes back only when it fails. _exit then ends the child without running the parent's
    // exit handlers or flushing its copied output buffers a second time.
    execvp(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  if (waitpid(pid, &status, 0) < 0) return false;
  // A program ended by a signal has no exit code and counts as failed.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A path given by the user is returned without a look at the disk; otherwise the first bank that
// exists wins. An empty result means none was found, and main stops on it.
std::string FindSoundFont(const std::string& asked) {
  if (!asked.empty()) return asked;
  for (const char* p :
       {"/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/sounds/sf2/TimGM6mb.sf2",
        "/usr/share/sounds/sf2/default-GM.sf2"})
    if (fs::exists(p)) return p;
  return {};
}

// Gain to the target loudness; peaks above -1 dBFS are rounded off by a soft knee, then the
// gain is found again so the knee does not leave the track quieter than the others.
void Normalise(std::vector<float>& s, int channels) {
  // A track at -22 LUFS gets a gain of about 1.995 in the first pass. A sample of 0.5 becomes
  // 0.998, and the knee brings it down to about 0.882. That costs some loudness, which the next
  // pass measures and makes up. Since each pass ends with the knee, no peak leaves above the
  // ceiling.
  for (int pass = 0; pass < 4; ++pass) {
    const double now = Engine::Loudness::Integrated(s, channels, kRate);
    const float gain = static_cast<float>(std::pow(10.0, (kTargetLufs - now) / 20.0));
    const float knee = 0.75f, ceiling = 0.89f;
    for (float& v : s) {
      v *= gain;
      // Up to the knee samples pass unchanged. Above it tanh starts with slope 1, so the curve
      // joins without a corner and approaches the ceiling without crossing it.
      const float a = std::fabs(v);
      if (a > knee)
        v = std::copysign(knee + (ceiling - knee) * std::tanh((a - knee) / (ceiling - knee)), v);
    }
  }
}

bool Encode(const fs::path& wav, const fs::path& ogg, int quality) {
  // A fixed stream serial: the same content gives the same file.
  return Run(
      {"oggenc", "-Q", "-s", "1", "-q", std::to_string(quality), "-o", ogg.string(), wav.string()});
}

int RenderMusic(const fs::path& assets, const fs::path& midiDir, const std::string& soundFont) {
  // The process id keeps the work folders of simultaneous runs apart.
  const fs::path work = fs::temp_directory_path() / ("zel-music-" + std::to_string(getpid()));
  fs::create_directories(work);
  fs::create_directories(assets / "Musics");
  if (!midiDir.empty()) fs::create_directories(midiDir);
  for (const Music::Mood& mood : Music::SlotMoods()) {
    const Music::Arrangement a = Music::Compose(mood);
    // Two passes and the extra bars are for the cut below; the copy for midiDir holds a single
    // pass without them.
    const std::string midi = Music::ToMidi(a, 2, kExtraBars);
    const fs::path mid = work / (mood.file + ".mid");
    // The unnamed stream is closed at the end of this statement, so the file is complete before
    // fluidsynth opens it.
    std::ofstream(mid, std::ios::binary) << midi;
    if (!midiDir.empty())
      std::ofstream(midiDir / (mood.file + ".mid"), std::ios::binary) << Music::ToMidi(a, 1, 0);
    const fs::path raw = work / (mood.file + ".raw.wav");
    // The 16-bit output format is the one Wav::Read accepts, and the rate must be kRate for the
    // loop length to fit.
    if (!Run({"fluidsynth", "-ni", "-q", "-g", "0.6", "-r", std::to_string(kRate), "-F",
              raw.string(), "-T", "wav", "-O", "s16", soundFont, mid.string()})) {
      std::cerr << "zel-music-synth: fluidsynth failed on " << mid << "\n";
      return 1;
    }
    Wav::Data in;
    std::string error;
    if (!Wav::Read(raw, in, error) || in.channels != 2) {
      std::cerr << "zel-music-synth: " << raw << ": " << error << "\n";
      return 1;
    }
    // The second pass of the loop already holds the tails of the first: cut it out, and blend
    // its opening into the bars after it, so the last sample flows into the first.
    const size_t loop = static_cast<size_t>(std::llround(Music::LoopSeconds(mood) * kRate));
    // A twentieth of a second: 2205 frames.
    const size_t blend = kRate / 20;
    // The blend reads up to frame 2 * loop + blend - 1. A loop of 60 s is 2646000 frames, so the
    // render needs at least 5294205.
    if (in.samples.size() / 2 < 2 * loop + blend) {
      std::cerr << "zel-music-synth: render of " << mood.file << " is too short\n";
      return 1;
    }
    std::vector<float> out(loop * 2);
    for (size_t i = 0; i < loop; ++i) {
      for (int c = 0; c < 2; ++c) {
        float v = in.samples[(loop + i) * 2 + c];
        if (i < blend) {
          // At i = 0 the output is wholly frame 2 * loop, the direct successor of the last output
          // frame, 2 * loop - 1. The weight then moves evenly to the second pass, which stands
          // alone from i = 2205 on.
          const float t = static_cast<float>(i) / blend;
          v = (1 - t) * in.samples[(2 * loop + i) * 2 + c] + t * v;
        }
        out[i * 2 + c] = v;
      }
    }
    // Measured after the cut, so the loudness is that of the loop as it will be heard, without the
    // first pass or the extra bars.
    Normalise(out, 2);
    const fs::path cut = work / (mood.file + ".wav");
    if (!Wav::Write(cut, out, 2, kRate) ||
        !Encode(cut, assets / "Musics" / (mood.file + ".ogg"), 3)) {
      std::cerr << "zel-music-synth: cannot write " << mood.file << "\n";
      return 1;
    }
    // Drops a WAV of the same name once the Ogg file is written, so the slot is not there in two
    // formats. A missing file is no error here.
    fs::remove(assets / "Musics" / (mood.file + ".wav"));
    std::printf("%s: %.1f s, %.2f LUFS\n", mood.file.c_str(), Music::LoopSeconds(mood),
                Engine::Loudness::Integrated(out, 2, kRate));
  }
  fs::remove_all(work);
  return 0;
}

int RenderEffects(const fs::path& assets) {
  const fs::path work = fs::temp_directory_path() / ("zel-sfx-" + std::to_string(getpid()));
  fs::create_directories(work);
  for (const Sfx::Effect& e : Sfx::AllEffects()) {
    // Effects don't go through Normalise: Render already sets their peak level.
    const std::vector<float> s = Sfx::Render(e, kRate);
    const fs::path wav = work / (e.file + ".wav");
    const fs::path ogg = assets / (e.file + ".ogg");
    // The effect's name may contain folders, so both the output and the work tree need them before
    // anything is written.
    fs::create_directories(ogg.parent_path());
    fs::create_directories(wav.parent_path());
    if (!Wav::Write(wav, s, 1, kRate) || !Encode(wav, ogg, 4)) {
      std::cerr << "zel-music-synth: cannot write " << ogg << "\n";
      return 1;
    }
    fs::remove(assets / (e.file + ".wav"));
  }
  fs::remove_all(work);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  fs::path assets = "assets", midiDir;
  std::string soundFont;
  bool music = false, effects = false;
  // Options with a value take the next argument by moving i. When the value is missing, as with a
  // final --assets, the condition fails and the usage text is printed with exit code 2.
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--music") {
      music = true;
    } else if (a == "--effects") {
      effects = true;
    } else if (a == "--assets" && i + 1 < args.size()) {
      assets = args[++i];
    } else if (a == "--midi" && i + 1 < args.size()) {
      midiDir = args[++i];
    } else if (a == "--soundfont" && i + 1 < args.size()) {
      soundFont = args[++i];
    } else {
      std::cout << "Usage: zel-music-synth [--music] [--effects] [--assets DIR] [--midi DIR]\n"
                   "                       [--soundfont FILE.sf2]\n"
                   "--music    composes the four music slots, renders them with fluidsynth and\n"
                   "           writes DIR/Musics/Music_N_Name.ogg (seamless loops, -16 LUFS)\n"
                   "--effects  synthesises the sound effects into DIR/Sounds/... as .ogg\n"
                   "--midi     also writes one loop of each composition as MIDI into this folder\n"
                   "Needs fluidsynth, a General MIDI sound bank and oggenc (vorbis-tools).\n";
      return a == "--help" ? 0 : 2;
    }
  }
  if (!music && !effects) music = effects = true;
  if (music) {
    // Looked up only for music, so effects can be made on a machine without a sound bank.
    const std::string sf = FindSoundFont(soundFont);
    if (sf.empty()) {
      std::cerr << "zel-music-synth: no General MIDI sound bank (install fluid-soundfont-gm)\n";
      return 1;
    }
    // A failure in the music ends the run before the effects are started.
    if (int rc = RenderMusic(assets, midiDir, sf)) return rc;
  }
  if (effects)
    if (int rc = RenderEffects(assets)) return rc;
  return 0;
}
