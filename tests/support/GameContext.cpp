/*
 * Builds the environment for game tests on top of TestContext and moves the engine loop on by
 * frames or seconds. While the object lives, a log callback fills the two lists that Logged and
 * the tests read.
 */
#include "tests/support/GameContext.h"

#include <algorithm>

#include "engine/core/EngineLoop.h"
#include "engine/core/Log.h"
#include "engine/core/RunOptions.h"
#include "engine/physics/Physics.h"
#include "engine/render/Presentation.h"
#include "engine/util/Random.h"
#include "frame/PlatformFacts.h"
#include "game/registration/GameRegistration.h"

namespace TestSupport {

GameContext::GameContext() : GameContext(Options{}) {}

GameContext::GameContext(Options options) : TestContext(std::move(options)) {
  using namespace Engine;
  Zel::RegisterGameLayer();
  Physics::Install();
  RunOptions::Current().headless = true;
  if (!Presentation::Installed()) Presentation::Install(RunOptions::Current());
  Lumora::PlatformFacts::UseGeneratedAssets();
  Random::SeedGlobal(1);
  // The callback holds this, so the destructor has to remove it before the lists it writes to are
  // gone. An error lands in both lists.
  logId_ = Log::AddCallback([this](LogLevel level, const std::string& m, const std::string&) {
    if (level == LogLevel::Error) errors.push_back(m);
    logged.push_back(m);
  });
}

GameContext::~GameContext() {
  Engine::Log::RemoveCallback(logId_);
}

void GameContext::Frames(int n) {
  Engine::EngineLoop::Get().RunFrames(n);
}

void GameContext::Seconds(double s) {
  // Sixty frames count as one second, rounded to the nearest frame: 0.1 s gives 6.
  Frames(static_cast<int>(s * 60 + 0.5));
}

bool GameContext::Until(const std::function<bool()>& done, double seconds) {
  return Engine::EngineLoop::Get().RunUntil(done, static_cast<int>(seconds * 60));
}

bool GameContext::Logged(const std::string& line) const {
  return std::find(logged.begin(), logged.end(), line) != logged.end();
}

}  // namespace TestSupport
