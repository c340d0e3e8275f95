#include "app/GameApp.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>

#include "engine/audio/AudioComponents.h"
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
#include "engine/render/RenderComponents.h"
#include "engine/ui/UiComponents.h"
#include "engine/util/Random.h"
#include "frame/AppBoot.h"
#include "frame/FrameComponents.h"
#include "frame/Vibration.h"
#include "frame/ui/FrameUiComponents.h"
#include "frame/ui/controls/ControlsComponents.h"
#include "frame/ui/paths/PathsComponents.h"
#include "game/data/DataStartup.h"
#include "game/flow/FlowComponents.h"
#include "game/flow/ScreenPilot.h"
#include "game/flow/result/ResultComponents.h"
#include "game/meta/MetaComponents.h"
#include "game/meta/land/LandComponents.h"
#include "game/meta/shop/ShopComponents.h"
#include "game/race/RaceComponents.h"
#include "game/race/RaceFeedback.h"
#include "game/race/RaceLauncher.h"
#include "game/race/pieces/PieceComponents.h"
#include "platform/Platform.h"
#include "platform/crosspromo/CrossPromoStartup.h"
#include "platform/daily/DailyStartup.h"
#include "platform/loading/LoadingStartup.h"
#include "services/ServicesStartup.h"
#include "services/config/Config.h"
#include "services/helpers/HelperComponents.h"
#include "sim/Phone.h"
#include "sim/window/TestAdPanel.h"

namespace App {

namespace {
std::atomic<bool> quitSignal{false};
void OnSignal(int) {
  quitSignal = true;
}
}  // namespace

void GameApp::Install() {
  Engine::RunOptions& o = Engine::RunOptions::Current();
  // Without a display there is no window to open: run headless rather than fail.
  if (!o.headless && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (!driver || std::string(driver) != "offscreen") {
      Engine::Log::Info("No display found: running headless");
      o.headless = true;
    }
  }
  if (!o.seedGiven) {
    // Players get varied races; the seed is printed with each race so a run can be repeated.
    o.seed = std::random_device{}() & 0x7fffffff;
  }
  Engine::Random::SeedGlobal(o.seed);

  std::unique_ptr<Engine::Clock> clock;
  if (o.fast)
    clock = std::make_unique<Engine::VirtualClock>();
  else
    clock = std::make_unique<Engine::RealClock>();
  Engine::EngineLoop::Get().Reset(std::move(clock));
  Engine::Application::StartLogFile();
  // Stored before the services start, so their own start-up turns the console on.
  if (App::DebugModeRequest() >= 0)
    Engine::KeyValueStore::Main().SetInt(Infrastructure::Config::kDebugModeKey,
                                         App::DebugModeRequest());

  Engine::RegisterPhysicsComponents();
  Engine::RegisterRenderComponents();
  Engine::RegisterUiComponents();
  Engine::RegisterAudioComponents();
  Lumora::RegisterFrameComponents();
  // The main screen is built from the UI kit's transitions and bar.
  Lumora::RegisterFrameUiComponents();
  Lumora::RegisterControlsComponents();
  Lumora::RegisterPathsComponents();
  Infrastructure::RegisterServicesComponents();
  Infrastructure::RegisterHelperComponents();
  Platform::RegisterPlatformComponents();
  Zel::RegisterRaceComponents();
  Zel::RegisterPieceComponents();
  Zel::RegisterMetaComponents();
  Zel::RegisterFlowComponents();
  Zel::RegisterResultComponents();
  Zel::RegisterShopComponents();
  Zel::RegisterLandComponents();
  Zel::RegisterCrossPromoComponents();
  Zel::RegisterLoadingComponents();
  // The race's feedback vibrates through the device services.
  Zel::RaceFeedback::vibrationHandler = [](int ms) { Lumora::Vibration::Vibrate(ms); };

  Engine::Physics::Install();
  Engine::Presentation::Install(o);
  Engine::HttpClient::Install();
  Sim::Phone::InstallFromRunOptions();
  // In a window the stand-in ads, banner and notification toasts are drawn over the game.
  if (!o.headless) Sim::TestAdPanel::Install();

  Lumora::RegisterFrameStartupHooks();
  Infrastructure::RegisterServicesStartupHooks();
  Zel::RegisterDataStartupHooks();
  Platform::RegisterStartupHooks();
  Zel::RegisterLoadingStartupHooks();
  Zel::RegisterDailyStartupHooks();
  Zel::RegisterCrossPromoStartupHooks();
}

bool GameApp::Boot() {
  const Engine::RunOptions& o = Engine::RunOptions::Current();
  if (o.raceLevel > 0 && o.races <= 1) {
    // One race without the campaign screens: offline, with the new player's profile, so the same
    // level and seed always give the same race.
    Zel::RaceLauncher::Run(o);
    return true;
  }
  if (o.raceLevel > 0) {
    // --race LEVEL --races N: N levels in a row from LEVEL, without the campaign screens.
    Zel::RaceLauncher::RegisterComponents();
    Zel::RaceLauncher::EnsureRuntime();
    RunRaces(o.raceLevel, o.races);
    return true;
  }
  if (!Lumora::AppBoot::Boot(o.scene.empty() ? Lumora::AppBoot::kBootScene : o.scene)) return false;
  // Campaign races through the screens: the pilot presses them with --autoplay, and with
  // --races N it reports each race and quits after the last.
  if (o.autoplay || o.races > 0) Zel::ScreenPilot::Install(o.races, o.autoplay);
  if (Gallery::Requested()) Gallery::Install();
  return true;
}

void GameApp::RunRaces(int level, int remaining) {
  Zel::RaceLauncher::PrepareLevel(level, [level, remaining](const Zel::RaceLauncher::Result& r) {
    std::printf("%s\n", r.ToJson().c_str());
    std::fflush(stdout);
    if (remaining <= 1) {
      Engine::EngineLoop::Get().Quit();
      return;
    }
    // The next race starts once this frame is over, from a fresh scene.
    Engine::World::Get().AtEndOfFrame([level, remaining] { RunRaces(level + 1, remaining - 1); });
  });
  Zel::RaceLauncher::Start(Engine::RunOptions::Current().autoplay);
}

bool GameApp::LimitReached() const {
  const Engine::RunOptions& o = Engine::RunOptions::Current();
  if (o.frames >= 0 && Engine::Time::FrameCount() >= o.frames) return true;
  if (o.seconds >= 0 && Engine::Time::UnscaledTime() >= o.seconds) return true;
  if (o.races > 0 &&
      Engine::Time::TimeSinceStart() > Zel::RaceLauncher::kMaxRaceSeconds * o.races) {
    // A race that never finishes must not hang a headless run.
    std::fprintf(stderr, "zel: the races did not finish in time\n");
    return true;
  }
  return false;
}

void GameApp::Shutdown() {
  Engine::Presentation::Shutdown();
  Engine::EngineLoop::Get().Reset();
}

int GameApp::Run() {
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  Install();
  if (!Boot()) {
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
    if (virtualClock && Engine::HttpClient::Main().ActiveCount() > 0) {
      // The virtual clock would otherwise run through the loader's download wait before any
      // reply could arrive: while a transfer runs, a frame lasts at least as long as a real one.
      Engine::HttpClient::Main().Poll(1000 / 60);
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
  Shutdown();
  return Gallery::Requested() && !Gallery::Complete() ? 1 : 0;
}

}  // namespace App
