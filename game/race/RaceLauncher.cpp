#include "game/race/RaceLauncher.h"

#include <cstdio>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/audio/AudioComponents.h"
#include "engine/core/EngineLoop.h"
#include "engine/core/Log.h"
#include "engine/core/RunOptions.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/render/Presentation.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiComponents.h"
#include "engine/util/Random.h"
#include "frame/FrameComponents.h"
#include "frame/GameManager.h"
#include "frame/PlatformFacts.h"
#include "game/data/Config.h"
#include "game/data/Profile.h"
#include "game/data/info/PlayInfo.h"
#include "game/race/AutoPilot.h"
#include "game/race/LevelCreator.h"
#include "game/race/Playground.h"
#include "game/race/RaceComponents.h"
#include "game/race/State_Playing.h"
#include "platform/scenes/Popup_SceneLoading.h"

namespace Zel {

std::string RaceLauncher::Result::ToJson() const {
  std::string line = fmt::format(
      "{{\"level\":{},\"rank\":{},\"grabbedGems\":{},\"grabGemsEndLevel\":{},\"jackpot\":{},"
      "\"raceSeconds\":{:.2f},\"seed\":{}",
      level, rank, grabbedGems, grabGemsEndLevel, jackpot ? "true" : "false", raceSeconds, seed);
  if (withProfile) line += fmt::format(",\"paid\":{},\"gems\":{},\"keys\":{}", paid, gems, keys);
  return line + "}";
}

RaceLauncher::Result RaceLauncher::Result::OfFinishedRace() {
  Result r;
  r.level = PlayInfo::level.index;
  r.rank = PlayInfo::stats.rank;
  r.grabbedGems = PlayInfo::stats.grabbedGems;
  r.grabGemsEndLevel = PlayInfo::stats.grabGemsEndLevel;
  r.jackpot = Playground::jackPot;
  if (auto* state = dynamic_cast<State_Playing*>(Lumora::GameManager::CurrentState.Get()))
    r.raceSeconds = Engine::Time::TimeSinceStart() - state->startedAt;
  r.seed = Engine::RunOptions::Current().seed;
  return r;
}

void RaceLauncher::RegisterComponents() {
  Engine::RegisterPhysicsComponents();
  Engine::RegisterRenderComponents();
  Engine::RegisterUiComponents();
  Engine::RegisterAudioComponents();
  Lumora::RegisterFrameComponents();
  RegisterRaceComponents();
}

void RaceLauncher::EnsureRuntime() {
  Lumora::PlatformFacts::UseGeneratedAssets();
  if (!Engine::Physics::Installed()) Engine::Physics::Install();
  if (!Engine::Presentation::Installed())
    Engine::Presentation::Install(Engine::RunOptions::Current());
  Popup_SceneLoading::loadingSpeed = [] { return Config::StaticData().loadingSpeed; };
  if (Lumora::GameManager::Canvas) return;
  Engine::SceneObject* game = Engine::SceneObject::Create("Game");
  game->SetKeepAcrossLoads(true);
  game->AddComponent<Lumora::GameManager>();
  game->AddComponent<Engine::UI::EventSystem>();
  Engine::SceneObject* canvas = Engine::SceneObject::Create("GameCanvas", game);
  canvas->AddComponent<Engine::RectTransform>();
  canvas->AddComponent<Engine::Canvas>();
  // The screens are laid out for the boot scene's reference size: scale them the same way.
  auto* scaler = canvas->AddComponent<Engine::CanvasScaler>();
  scaler->uiScaleMode = Engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1080, 1920};
  scaler->matchWidthOrHeight = 0;
  canvas->AddComponent<Lumora::GameCanvas>();
}

void RaceLauncher::PrepareLevel(int level, std::function<void(const Result&)> onResult) {
  LevelCreator::PreparePlayInfo(level);
  PlayInfo::onLeave = [](PlayInfo::Answer answer) { answer(true); };
  PlayInfo::onWin = [onResult = std::move(onResult)](PlayInfo::Done close) {
    if (onResult) onResult(Result::OfFinishedRace());
  };
}

void RaceLauncher::Start(bool withPilot) {
  autoplay = withPilot;
  Playground::Load([] {
    auto open = [] {
      auto* state = Lumora::GameManager::OpenState<State_Playing>();
      if (!state) {
        Engine::Log::Error("The playing state did not open");
        return;
      }
      if (autoplay) {
        glm::vec2 centre(Engine::Screen::Width() * 0.5f, Engine::Screen::Height() * 0.45f);
        AutoPilot::Attach(Playground::player.Get(), centre);
      }
    };
    if (openPlaying)
      openPlaying(open);
    else
      open();
  });
}

namespace {
// Ends a race that never finishes, so a headless run cannot hang.
class RaceWatch : public Engine::Component {
 public:
  void OnFrame() override {
    if (Engine::Time::TimeSinceStart() < RaceLauncher::kMaxRaceSeconds) return;
    Engine::Log::Error("The race did not finish in time");
    std::fprintf(stderr, "zel: the race did not finish within %.0f game seconds\n",
                 RaceLauncher::kMaxRaceSeconds);
    Engine::EngineLoop::Get().Quit();
  }
};
}  // namespace

void RaceLauncher::Run(const Engine::RunOptions& options) {
  RegisterComponents();
  EnsureRuntime();
  if (options.seedGiven) Engine::Random::SeedGlobal(options.seed);
  Engine::SceneObject* watch = Engine::SceneObject::Create("RaceWatch");
  watch->SetKeepAcrossLoads(true);
  watch->SetHidden(true);
  watch->AddComponent<RaceWatch>();
  PrepareLevel(options.raceLevel, [](const Result& r) {
    std::printf("%s\n", r.ToJson().c_str());
    std::fflush(stdout);
    Engine::EngineLoop::Get().Quit();
  });
  Start(options.autoplay);
}

}  // namespace Zel
