#include "app/AppOptions.h"

#include <cstdio>
#include <regex>

#include <CLI/CLI.hpp>

#include "app/Gallery.h"

namespace App {

namespace {
int debugModeRequest = -1;
}

int DebugModeRequest() {
  return debugModeRequest;
}

int ParseOptions(int argc, char** argv, Engine::RunOptions& o) {
  CLI::App cli{"Zel: a one-touch downhill racing game"};
  cli.set_version_flag("--version", std::string(ZEL_VERSION));
  cli.add_flag("--headless", o.headless, "Run without a window or sound (null backends)");
  cli.add_flag("--fast", o.fast, "Virtual clock: every frame is 1/60 s, as fast as the CPU allows");
  cli.add_option("--frames", o.frames, "Stop after this many frames");
  cli.add_option("--seconds", o.seconds, "Stop after this many seconds of game clock");
  cli.add_option("--data-dir", o.dataDir, "Private data folder (default: the XDG data home)");
  auto* seed = cli.add_option("--seed", o.seed, "Seed of the random generator");
  cli.add_flag("--autoplay", o.autoplay, "A built-in driver plays the player's runner");
  cli.add_option("--races", o.races, "With --autoplay: play this many campaign races and quit")
      ->check(CLI::NonNegativeNumber);
  cli.add_option("--race", o.raceLevel, "Play one race of this level and quit")
      ->check(CLI::PositiveNumber);
  cli.add_option("--screenshot", o.screenshot, "Write a PNG of the last frame to this file");
  cli.add_option("--sim", o.simFile, "Settings of the stand-in phone services (JSON)");
  cli.add_option("--scene", o.scene, "Open this scene instead of the boot scene");
  cli.add_option("--assets", o.assetsDir, "The assets folder (default: found next to the program)");
  cli.add_flag("--analytics-debug", o.analyticsDebug, "Print every analytics call to stderr");
  bool windowed = false;
  cli.add_flag("--windowed", windowed, "Run in a window (the default)");
  cli.add_flag("--fullscreen", o.fullscreen, "Run full screen");
  std::string size;
  cli.add_option("--size", size, "Window size WxH (default 540x960)");
  std::string debugMode;
  cli.add_option("--debug-mode", debugMode,
                 "Switch the developer console on or off, for this and later runs")
      ->check(CLI::IsMember({"on", "off"}));
  Gallery::AddOption(cli);
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return cli.exit(e);
  }
  o.seedGiven = seed->count() > 0;
  Gallery::Apply(o);
  debugModeRequest = debugMode.empty() ? -1 : debugMode == "on" ? 1 : 0;
  if (windowed) o.fullscreen = false;
  o.windowed = !o.fullscreen;
  if (!size.empty()) {
    std::smatch m;
    static const std::regex re("^([0-9]{2,5})x([0-9]{2,5})$");
    if (!std::regex_match(size, m, re)) {
      std::fprintf(stderr, "--size: expected WxH, for example 540x960\n");
      return 2;
    }
    o.width = std::stoi(m[1]);
    o.height = std::stoi(m[2]);
  }
  return -1;
}

}  // namespace App
