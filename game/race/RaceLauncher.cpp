#include "game/race/RaceLauncher.h"

#include <stdexcept>

#include "engine/core/EngineLoop.h"
#include "engine/core/Log.h"
#include "engine/core/RunOptions.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/Presentation.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/util/Random.h"
#include "frame/GameManager.h"
#include "frame/PlatformFacts.h"
#include "game/data/Config.h"
#include "game/data/Profile.h"
#include "game/data/info/PlayInfo.h"
#include "game/race/AutoPilot.h"
#include "game/race/LevelCreator.h"
#include "game/race/Playground.h"
#include "game/race/RaceReporter.h"
#include "game/race/State_Playing.h"
#include "platform/scenes/Popup_SceneLoading.h"

namespace Zel {

void RaceLauncher::EnsureRuntime() {
  Lumora::PlatformFacts::UseGeneratedAssets();
  if (!Engine::Physics::Installed()) Engine::Physics::Install();
  if (!Engine::Presentation::Installed())
    Engine::Presentation::Install(Engine::RunOptions::Current());
  Popup_SceneLoading::loadingSpeed = [] { return Config::StaticData().loadingSpeed; };
  // A race on its own runs no start-up hooks: its runners still read a game profile record.
  if (!Profile::GetData<ProfileModel>()) Profile::SetDataType<ProfileModel>();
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
    const Result r = RaceResult::OfFinishedRace(
        dynamic_cast<State_Playing*>(Lumora::GameManager::CurrentState.Get()));
    if (onResult) onResult(r);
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
void RunSeries(int level, int remaining, bool autoplay) {
  RaceLauncher::PrepareLevel(level, [level, remaining, autoplay](const RaceLauncher::Result& r) {
    RaceReporter::Report(r);
    if (remaining <= 1) {
      Engine::EngineLoop::Get().Quit();
      return;
    }
    // The next race starts once this frame is over, from a fresh scene.
    Engine::World::Get().AtEndOfFrame(
        [level, remaining, autoplay] { RunSeries(level + 1, remaining - 1, autoplay); });
  });
  RaceLauncher::Start(autoplay);
}
}  // namespace

void RaceLauncher::Run(const Engine::RunOptions& options) {
  // Without the campaign screens: offline, with the new player's profile, so the same level and
  // seed always give the same race.
  EnsureRuntime();
  const int races = options.races > 1 ? options.races : 1;
  // A single race draws from its seed afresh, as its replay does; a series runs on from the
  // run's random stream.
  if (races == 1 && options.seedGiven) Engine::Random::SeedGlobal(options.seed);
  RunSeries(options.raceLevel, races, options.autoplay);
}

}  // namespace Zel
