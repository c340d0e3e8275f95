#include "app/GameApp.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>

#include "engine/core/EngineLoop.h"
#include "engine/core/Log.h"
#include "engine/core/RunOptions.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/device/Application.h"
#include "app/AppOptions.h"
#include "app/Gallery.h"
#include "engine/device/KeyValueStore.h"
#include "engine/net/HttpClient.h"
#include "engine/physics/Physics.h"
#include "engine/render/Presentation.h"
#include "engine/util/Random.h"
#include "frame/AppBoot.h"
#include "frame/Vibration.h"
#include "frame/console/Console.h"
#include "game/replay/RaceRecording.h"
#include "game/replay/RaceReplay.h"
#include "zel_build_id.h"
#include "game/flow/ScreenPilot.h"
#include "game/race/RaceFeedback.h"
#include "game/race/RaceLauncher.h"
#include "game/registration/GameRegistration.h"
#include "game/race/RaceReporter.h"
#include "game/race/RaceWatchdog.h"
#include "services/config/Config.h"
#include "sim/Phone.h"
#include "sim/window/TestAdPanel.h"

namespace App {

namespace {
std::atomic<bool> quitSignal{false};
void OnSignal(int) {
  quitSignal = true;
}
}  // namespace

int GameApp::RacesWanted(const Engine::RunOptions& o) {
  if (o.raceLevel > 0) return o.races > 1 ? o.races : 1;
  return o.races > 0 ? o.races : 0;
}

int GameApp::Outcome(const Engine::RunOptions& o, int racesFinished, double gameSeconds,
                     std::string& message) {
  const int wanted = RacesWanted(o);
  message.clear();
  if (racesFinished >= wanted) return 0;
  if (wanted == 1)
    message = "zel: the race did not finish";
  else
    message = "zel: " + std::to_string(racesFinished) + " of " + std::to_string(wanted) +
              " races finished";
  message += Zel::RaceWatchdog(wanted).Within(gameSeconds);
  return 1;
}

bool GameApp::Install() {
  Engine::RunOptions& o = Engine::RunOptions::Current();
  // Without a display there is no window to open: run headless rather than fail.
  if (!o.headless && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (!driver || std::string(driver) != "offscreen") {
      Engine::Log::Warning("No display found: running headless");
      o.headless = true;
    }
  }
  if (!o.seedGiven) {
    // Players get varied races; the seed is printed with each race so a run can be repeated.
    o.seed = std::random_device{}() & 0x7fffffff;
  }
  Engine::Random::SeedGlobal(o.seed);

  std::unique_ptr<Engine::Clock> clock;
  Zel::RaceRecording::buildId = ZEL_BUILD_ID;
  Lumora::Console::logAttachment = [] { return Zel::RaceReplay::LastRecordingForLog(); };
  if (!o.replayFile.empty()) {
    // A recorded race: its own clock readings, input, level and seed.
    std::string error;
    clock = Zel::RaceReplay::Play(o.replayFile, o, error);
    if (!clock) {
      std::fprintf(stderr, "zel: %s\n", error.c_str());
      return false;
    }
    Engine::Random::SeedGlobal(o.seed);
  } else if (o.fast) {
    clock = std::make_unique<Engine::VirtualClock>();
  } else {
    clock = std::make_unique<Engine::RealClock>();
  }
  // Every race is recorded so that it can be played again.
  if (o.replayFile.empty()) clock = Zel::RaceReplay::Record(std::move(clock));
  Engine::EngineLoop::Get().Reset(std::move(clock));
  Engine::Application::StartLogFile();
  // Stored before the services start, so their own start-up turns the console on.
  if (App::DebugModeRequest() >= 0)
    Engine::KeyValueStore::Main().SetInt(Infrastructure::Config::kDebugModeKey,
                                         App::DebugModeRequest());

  // Every layer's component types, bottom-up (the game's entry calls the ones below it).
  Zel::RegisterGameLayer();
  // The race's feedback vibrates through the device services.
  Zel::RaceFeedback::vibrationHandler = [](int ms) { Lumora::Vibration::Vibrate(ms); };

  Engine::Physics::Install();
  Engine::Presentation::Install(o);
  Engine::HttpClient::Install();
  const std::string simError = Sim::Phone::InstallFromRunOptions();
  if (!simError.empty()) {
    std::fprintf(stderr, "zel: %s\n", simError.c_str());
    return false;
  }
  // In a window the stand-in ads, banner and notification toasts are drawn over the game.
  if (!o.headless) Sim::TestAdPanel::Install();

  // Every layer's start-up hooks, bottom-up.
  Zel::RegisterGameLayerStartupHooks();
  return true;
}

bool GameApp::Boot() {
  const Engine::RunOptions& o = Engine::RunOptions::Current();
  // Every path's results go through the reporter; a single race's line is also the replay's.
  Zel::RaceReporter::Reset();
  Zel::RaceReporter::onReported = [](const std::string& line) {
    Zel::RaceReplay::OnRaceFinished(line);
  };
  if (o.raceLevel > 0) {
    // --race LEVEL [--races N]: one race, or N levels in a row, without the campaign screens.
    Zel::RaceLauncher::Run(o);
    return true;
  }
  const std::string scene = o.scene.empty() ? Lumora::AppBoot::kBootScene : o.scene;
  if (!Lumora::AppBoot::Boot(scene)) {
    std::fprintf(stderr, "zel: the scene %s could not be loaded\n", scene.c_str());
    return false;
  }
  // Campaign races through the screens: the pilot presses them with --autoplay, and with
  // --races N it reports each race and quits after the last.
  if (o.autoplay || o.races > 0) Zel::ScreenPilot::Install(o.races, o.autoplay);
  if (Gallery::Requested()) Gallery::Install();
  return true;
}

bool GameApp::LimitReached() const {
  const Engine::RunOptions& o = Engine::RunOptions::Current();
  if (o.frames >= 0 && Engine::Time::FrameCount() >= o.frames) return true;
  if (o.seconds >= 0 && Engine::Time::UnscaledTime() >= o.seconds) return true;
  // A race that never finishes (or a campaign whose screens never let one start) must not hang
  // a headless run; the exit code then says so.
  return Zel::RaceWatchdog(RacesWanted(o)).Expired(Engine::Time::TimeSinceStart());
}

void GameApp::Shutdown() {
  Engine::Presentation::Shutdown();
  Engine::EngineLoop::Get().Reset();
}

int GameApp::Run() {
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  if (!Install() || !Boot()) {
    Shutdown();
    return 1;
  }
  auto& loop = Engine::EngineLoop::Get();
  const bool virtualClock = loop.GetClock().IsVirtual();
  auto next = std::chrono::steady_clock::now();
  while (!loop.QuitRequested()) {
    if (quitSignal || LimitReached()) {
      // The quit calls run before the process ends (the profile is saved there).
      loop.Quit();
      break;
    }
    if (virtualClock) {
      // The virtual clock would otherwise run through the loader's download wait before any
      // reply could arrive: while a transfer is within its bound, a frame lasts at least as
      // long as a real one. Transfers are bounded, so a stalled server costs only that bound.
      Engine::HttpClient::Main().PaceVirtualFrame();
    }
    loop.RunFrame();
    if (!virtualClock) {
      // Pace to the target frame rate when nothing else (vsync) did.
      int fps = loop.TargetFrameRate() > 0 ? loop.TargetFrameRate() : 60;
      next += std::chrono::microseconds(1000000 / fps);
      auto now = std::chrono::steady_clock::now();
      if (next > now)
        std::this_thread::sleep_until(next);
      else
        next = now;
    }
  }
  const int finished = Zel::RaceReporter::Reported();
  const double gameSeconds = Engine::Time::TimeSinceStart();
  Shutdown();
  std::string message;
  int code = Outcome(Engine::RunOptions::Current(), finished, gameSeconds, message);
  if (code != 0) std::fprintf(stderr, "%s\n", message.c_str());
  if (Zel::RaceReplay::Playing()) {
    const int replayed = Zel::RaceReplay::Outcome(message);
    std::fprintf(stderr, "%s%s\n", replayed == 0 ? "" : "zel: ", message.c_str());
    if (code == 0) code = replayed;
  }
  if (code == 0 && Gallery::Requested() && !Gallery::Complete()) {
    std::fprintf(stderr, "zel: the gallery was not completed\n");
    code = 1;
  }
  return code;
}

}  // namespace App
