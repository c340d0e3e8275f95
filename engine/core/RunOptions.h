#pragma once
#include <cstdint>
#include <string>

namespace Engine {

// The flags of this run, parsed once by the executable and read by every module.
struct RunOptions {
  bool headless = false;
  bool fast = false;  // virtual clock: every frame is 1/60 s, as fast as the CPU allows
  int64_t frames = -1;
  double seconds = -1;
  std::string dataDir;  // empty: the XDG data home
  uint64_t seed = 0;
  bool seedGiven = false;
  bool autoplay = false;
  int races = 0;
  int raceLevel = 0;  // --race LEVEL, 0 when absent
  std::string screenshot;
  std::string simFile;
  std::string scene;  // --scene NAME: open a scene instead of the boot scene
  bool windowed = true;
  bool fullscreen = false;
  int width = 540;
  int height = 960;
  bool analyticsDebug = false;
  std::string assetsDir;   // where assets/ is; found next to the executable when empty
  std::string replayFile;  // --replay FILE: play a recorded race again
  bool profile = false;    // --profile: frame statistics in the log once a second

  static RunOptions& Current();
};

}  // namespace Engine
