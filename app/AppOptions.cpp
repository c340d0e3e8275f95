/*
 * Turns the command line into the fields of the caller's run options, binding each flag to its
 * field so that parsing fills it directly. Flags whose meaning depends on others, or that need
 * more than a plain value, land in locals and are resolved after the parse. The debug-mode choice
 * is kept apart in a file-level variable, so it must be read after parsing.
 */
#include "app/AppOptions.h"

#include <cstdio>
#include <regex>

#include <CLI/CLI.hpp>

#include "app/Gallery.h"
#include "engine/core/Log.h"
#include "zel_build_id.h"

namespace App {

namespace {
// -1 for no request, 0 for off, 1 for on; the start-up code stores only values from 0 up, so -1
// leaves the saved setting alone.
int debugModeRequest = -1;

// A command-line mistake: what was wrong and where to look, and the conventional code 2.
int UsageError(const std::string& what) {
  std::fprintf(stderr, "zel: %s\nRun 'zel --help' for the options.\n", what.c_str());
  return kUsageExitCode;
}
}  // namespace

int DebugModeRequest() {
  return debugModeRequest;
}

// Absent options keep the value already in o. When an exit code comes back, o may be partly
// changed, as with a bad --size.
int ParseOptions(int argc, char** argv, Engine::RunOptions& o) {
  CLI::App cli{"Zel: a one-touch downhill racing game"};
  cli.set_version_flag("--version", std::string("zel ") + ZEL_VERSION +
                                        " (build " ZEL_BUILD_ID ", " +
                                        (*ZEL_BUILD_TYPE ? ZEL_BUILD_TYPE : "default") + ")");
  cli.add_flag("--headless", o.headless, "Run without a window or sound (null backends)");
  cli.add_flag("--fast", o.fast, "Virtual clock: every frame is 1/60 s, as fast as the CPU allows");
  cli.add_option("--frames", o.frames, "Stop after this many frames");
  cli.add_option("--seconds", o.seconds, "Stop after this many seconds of game clock");
  cli.add_option("--data-dir", o.dataDir, "Private data folder (default: the XDG data home)");
  // The handle is kept because the number alone cannot tell a given seed from the default.
  auto* seed = cli.add_option("--seed", o.seed, "Seed of the random generator");
  cli.add_flag("--autoplay", o.autoplay, "A built-in driver plays the player's runner");
  cli.add_option("--races", o.races, "With --autoplay: play this many campaign races and quit")
      ->check(CLI::Range(0, 1000000));
  // Starts at 1 because a raceLevel of 0 or less means no single race was asked for.
  cli.add_option("--race", o.raceLevel, "Play one race of this level and quit")
      ->check(CLI::Range(1, 1000000));
  cli.add_option("--screenshot", o.screenshot, "Write a PNG of the last frame to this file");
  cli.add_option("--sim", o.simFile, "Settings of the stand-in phone services (JSON)");
  cli.add_option("--scene", o.scene, "Open this scene instead of the boot scene");
  cli.add_option("--replay", o.replayFile,
                 "Play a recorded race again (the data folder's replays/ keeps the last 20)");
  cli.add_option("--assets", o.assetsDir, "The assets folder (default: found next to the program)");
  cli.add_flag("--analytics-debug", o.analyticsDebug, "Print every analytics call to stderr");
  cli.add_flag("--profile", o.profile, "Log the frame's draw statistics once a second");
  bool windowed = false;
  cli.add_flag("--windowed", windowed, "Run in a window (the default)");
  cli.add_flag("--fullscreen", o.fullscreen, "Run full screen");
  std::string size;
  cli.add_option("--size", size, "Window size WxH (default 540x960)");
  std::string debugMode;
  cli.add_option("--debug-mode", debugMode,
                 "Switch the developer console on or off, for this and later runs")
      ->check(CLI::IsMember({"on", "off"}));
  // A player's start stays quiet on stderr; the log file and the console keep every line.
  std::string logLevel = "warn";
  cli.add_option("--log-level", logLevel,
                 "What reaches stderr: debug (with stack traces), info, warn (the default), error")
      ->check(CLI::IsMember({"debug", "info", "warn", "error"}));
  // Must come before the parse, which writes the folder into the gallery's own static string.
  Gallery::AddOption(cli);
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // --help and --version are answers, not mistakes.
    if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) return cli.exit(e);
    // Replaces the library's various error codes with the one usage code.
    return UsageError(e.what());
  }
  o.seedGiven = seed->count() > 0;
  // The result is dereferenced unchecked, so every name the --log-level check admits must be one
  // ParseLevel knows.
  Engine::Log::SetMinimumStderrLevel(*Engine::Log::ParseLevel(logLevel));
  // Runs after seedGiven is set from the count, since a gallery run forces it to true and the
  // assignment would undo that.
  Gallery::Apply(o);
  debugModeRequest = debugMode.empty() ? -1 : debugMode == "on" ? 1 : 0;
  // With both flags given, --windowed wins, whatever their order.
  if (windowed) o.fullscreen = false;
  o.windowed = !o.fullscreen;
  if (!size.empty()) {
    std::smatch m;
    // Two to five digits a side keeps std::stoi in range: 540x960 gives 540 and 960, while 5x960
    // is refused.
    static const std::regex re("^([0-9]{2,5})x([0-9]{2,5})$");
    if (!std::regex_match(size, m, re))
      return UsageError("--size: expected WxH, for example 540x960");
    o.width = std::stoi(m[1]);
    o.height = std::stoi(m[2]);
  }
  return -1;
}

}  // namespace App
