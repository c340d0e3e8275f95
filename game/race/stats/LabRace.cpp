#include "game/race/stats/LabRace.h"

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "engine/core/EngineLoop.h"
#include "engine/core/Log.h"
#include "engine/core/RunOptions.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/render/Presentation.h"
#include "engine/util/Random.h"
#include "frame/GameManager.h"
#include "game/data/Config.h"
#include "game/data/Profile.h"
#include "game/data/info/PlayInfo.h"
#include "game/race/Playground.h"
#include "game/race/RaceLauncher.h"
#include "game/race/RaceWorld.h"
#include "game/race/Road.h"
#include "game/race/State_Playing.h"
#include "game/race/tutorial/RaceTutorial.h"
#include "game/race/stats/RaceObserver.h"

namespace Zel {

namespace {
// Game seconds a race may take to load and start before it counts as ended by the cap.
constexpr double kStartSeconds = 60;

// The errors logged during the race being run.
struct ErrorCount {
  std::mutex mutex;
  int count = 0;
  std::string first;
};
ErrorCount& Errors() {
  static ErrorCount e;
  return e;
}

State_Playing* PlayingState() {
  return dynamic_cast<State_Playing*>(Lumora::GameManager::CurrentState.Get());
}

// The lab keeps its settings in a folder of its own, never in the player's.
void UsePrivateDataFolder() {
  auto& options = Engine::RunOptions::Current();
  if (!options.dataDir.empty()) return;
  std::string pattern = (std::filesystem::temp_directory_path() / "zel-lab-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return;
  options.dataDir = pattern;
  static std::string folder;
  folder = pattern;
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  });
}
}  // namespace

void LabRace::Setup() {
  static bool done = [] {
    UsePrivateDataFolder();
    // The game's profile record, before anything is written to it: made later, it would start
    // afresh and forget the level set for the first race.
    Profile::Hero();
    // The autopilot knows the controls: no race shows the first races' hints.
    RaceTutorial::Skip();
    Engine::Log::AddCallback(
        [](Engine::LogLevel level, const std::string& message, const std::string&) {
          if (level != Engine::LogLevel::Error) return;
          ErrorCount& e = Errors();
          std::lock_guard lock(e.mutex);
          if (e.count++ == 0) e.first = message;
        });
    return true;
  }();
  (void)done;
}

RaceRecord LabRace::Run(int level, uint64_t seed, const Settings& settings) {
  Setup();
  {
    ErrorCount& e = Errors();
    std::lock_guard lock(e.mutex);
    e.count = 0;
    e.first.clear();
  }
  RaceWorld::Fresh();
  Engine::Random::SeedGlobal(seed);
  Profile::SetLevel(level);
  RaceLauncher::EnsureRuntime();
  RaceLauncher::PrepareLevel(level, {});
  RaceLauncher::Start(true);

  auto& loop = Engine::EngineLoop::Get();
  Engine::Ref<RaceObserver> observer;
  RaceRecord::Ending ending = RaceRecord::Ending::Finish;
  for (;;) {
    loop.RunFrame();
    if (!observer) {
      State_Playing* state = PlayingState();
      if (state && state->startedAt > 0 && Playground::player)
        observer = RaceObserver::AttachToPlayground(state->startedAt);
      if (!observer && Engine::Time::TimeSinceStart() > kStartSeconds) {
        Engine::Log::Error("The race did not start");
        ending = RaceRecord::Ending::Cap;
        break;
      }
      continue;
    }
    const double now = observer->Now();
    if (observer->PlayerFinished()) {
      if (observer->AllStopped() ||
          now - observer->record.runners[0].finishSeconds >= settings.after)
        break;
    } else if (observer->PlayerLost()) {
      ending = RaceRecord::Ending::Lost;
      break;
    } else if (now >= settings.cap) {
      ending = RaceRecord::Ending::Cap;
      break;
    } else if (settings.stall > 0 && now - observer->LastHeadway() >= settings.stall) {
      ending = RaceRecord::Ending::Stall;
      break;
    }
  }

  RaceRecord record;
  if (observer) {
    observer->End();
    record = observer->record;
  }
  record.level = level;
  record.seed = seed;
  record.theme = PlayInfo::themeId;
  record.jackpot = Playground::jackPot;
  record.roads = PlayInfo::level.roads;
  record.ending = ending;
  record.rank = PlayInfo::stats.rank;
  record.grabbedGems = PlayInfo::stats.grabbedGems;
  record.grabGemsEndLevel = PlayInfo::stats.grabGemsEndLevel;
  const auto& prizes = Config::Rewards().levelEndPrizes;
  if (ending == RaceRecord::Ending::Finish && record.rank >= 1 &&
      static_cast<size_t>(record.rank) <= prizes.size())
    record.rankPrize = prizes[static_cast<size_t>(record.rank - 1)];
  {
    ErrorCount& e = Errors();
    std::lock_guard lock(e.mutex);
    record.errors = e.count;
    record.firstError = e.first;
  }
  // The next race starts from nothing; this one's objects go now.
  Playground::Clear();
  return record;
}

}  // namespace Zel
