#include "app/GameApp.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>

#include "engine/core/EngineLoop.h"
#include "engine/core/Log.h"
#include "engine/core/RunOptions.h"
#include "engine/core/Time.h"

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
  if (o.headless && o.raceLevel == 0 && o.races == 0 && o.frames < 0 && o.seconds < 0) {
    // A headless run with no limit plays by itself.
    o.autoplay = true;
  }
  std::unique_ptr<Engine::Clock> clock;
  if (o.fast)
    clock = std::make_unique<Engine::VirtualClock>();
  else
    clock = std::make_unique<Engine::RealClock>();
  Engine::EngineLoop::Get().Reset(std::move(clock));
}

void GameApp::Boot() {}

bool GameApp::LimitReached() const {
  const Engine::RunOptions& o = Engine::RunOptions::Current();
  if (o.frames >= 0 && Engine::Time::FrameCount() >= o.frames) return true;
  if (o.seconds >= 0 && Engine::Time::UnscaledTime() >= o.seconds) return true;
  return false;
}

void GameApp::Shutdown() {
  Engine::EngineLoop::Get().Reset();
}

int GameApp::Run() {
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  Install();
  Boot();
  auto& loop = Engine::EngineLoop::Get();
  const bool virtualClock = loop.GetClock().IsVirtual();
  auto next = std::chrono::steady_clock::now();
  while (!loop.QuitRequested()) {
    if (quitSignal) {
      loop.Quit();
      break;
    }
    if (LimitReached()) {
      loop.Quit();
      break;
    }
    loop.RunFrame();
    if (!virtualClock) {
      // Pace to the target frame rate; a window with vsync paces itself before this.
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
  return 0;
}

}  // namespace App
