/*
 * Carries a race from scene load to final ranking. Load opens the popup, whose callback runs
 * SceneLoaded: it clears the previous race, restarts physics, copies the theme's materials, lays
 * the track and creates the runners, in that order. Go comes later and gives the computer runners
 * their driver, while the Ranking routine keeps sorting the runners. The runners, the player and
 * the current instance are static, so they outlive a single Playground object and must be cleared
 * between races. A theme, level section or runner that throws is logged and the build goes on.
 */
#include "game/race/Playground.h"

#include "engine/core/ProcessReset.h"
#include "engine/physics/Physics.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/util/Random.h"
#include "frame/GameManager.h"
#include "game/data/Config.h"
#include "game/data/Profile.h"
#include "game/data/factory/Factory.h"
#include "game/data/info/PlayInfo.h"
#include "game/race/PlayerBot.h"
#include "game/race/PlayerCamera.h"
#include "game/race/RaceRandom.h"
#include "game/race/RaceFeedback.h"
#include "game/race/Road.h"
#include "game/race/TrackBatcher.h"
#include "platform/scenes/Popup_SceneLoading.h"

namespace Zel {

// Created on first use, together with the race camera on the same object. After Clear the next
// call makes a new one, so hold no pointer from it across a race load.
Playground* Playground::Instance() {
  if (!instance) {
    Engine::SceneObject* o = Engine::SceneObject::Create("Playground");
    instance = o->AddComponent<Playground>();
    o->AddComponent<PlayerCamera>();
  }
  return instance.Get();
}

void Playground::Load(std::function<void()> then) {
  auto onLoaded = [then = std::move(then)] {
    SceneLoaded();
    if (then) then();
  };
  if (!Popup_SceneLoading::Open("Race", onLoaded, false)) {
    Engine::Log::Error("Playground: no scene-loading popup; the race scene is not loaded");
  }
}

// The order matters: onBuilding must run before the jackpot and hero draws so a recording can note
// the random state, and Clear must destroy the old race before the physics world restarts, or its
// objects would still be in it.
void Playground::SceneLoaded() {
  if (onBuilding) onBuilding();
  Clear();
  // Every race plays as it would in a fresh process, whatever the session before it left in the
  // physics world's trees (a long campaign stalled in races that a fresh process finishes).
  if (!Engine::Physics::Restart())
    Engine::Log::Warning("Playground: the physics world kept objects");
  // A theme that lacks a material costs only the recolouring: the track and the runners are still
  // built.
  try {
    SetupMaterials();
  } catch (const std::exception& e) {
    Engine::Log::Error(std::string("Playground: ") + e.what());
  }
  CreateRoadsAndSetup();
  ResetPlayer();
  if (auto* canvas = Lumora::GameManager::Canvas.Get())
    canvas->worldCamera = Engine::Camera::Main();
  if (onBuilt) onBuilt();
}

// Also undoes any slow motion or pause left in the time scale. The old objects are destroyed at
// once, not at the end of the frame, because the next race is built right after this call.
void Playground::Clear() {
  Engine::Time::SetTimeScale(1);
  if (instance) Engine::World::Get().DestroyNow(instance->GetSceneObject());
  instance = nullptr;
  players.clear();
  player = nullptr;
}

void Playground::SetupMaterials() {
  ThemeConfig theme = Factory::Themes::Get(PlayInfo::themeId);
  auto& shared = Factory::Themes::RaceMaterials();
  for (size_t i = 0; i < shared.size(); ++i) {
    if (i >= theme.raceMaterials.size() || !theme.raceMaterials[i])
      throw std::runtime_error("the theme has no race material at position " + std::to_string(i));
    // The properties are copied into the shared material instead of replacing its pointer, so
    // whatever already uses that material shows the theme. Materials before a missing one stay
    // recoloured when the exception leaves the loop.
    if (shared[i]) shared[i]->CopyPropertiesFrom(*theme.raceMaterials[i]);
  }
}

void Playground::CreateRoadsAndSetup() {
  Engine::SceneObject* root = Instance()->GetSceneObject();
  Factory::Roads::CreateStart(root);
  for (int id : PlayInfo::level.roads) {
    // Caught per section: a bad id leaves out just that piece, and the remaining sections and the
    // end are still laid.
    try {
      Factory::Roads::CreateByIndex(root, id);
    } catch (const std::exception& e) {
      Engine::Log::Error(std::string("Playground: ") + e.what());
    }
  }
  int r = Engine::Random::Global().Int(0, 100);
  // With a possibility of 20, a draw of 20 still gives the jackpot end and 21 does not. The draw
  // uses the global random source, so moving it past the bots' hero draws would change what a
  // given seed produces.
  jackPot = r <= Config::Rewards().jackPotPossibility;
  Factory::Roads::CreateEnd(root, jackPot);
  TrackBatcher::BatchIfDrawn(root);
}

void Playground::ResetPlayer() {
  // The camera is detached first, since a camera parented to a runner would be destroyed with it.
  if (Engine::Camera* cam = Engine::Camera::Main()) cam->GetTransform().SetParent(nullptr);
  for (auto& p : players)
    if (p) Engine::World::Get().DestroyNow(p->GetSceneObject());
  players.clear();
  Engine::SceneObject* root = Instance()->GetSceneObject();
  // Only objects that carry a Player enter the list; otherwise the result is null and the caller
  // goes on without that runner.
  auto add = [](Engine::SceneObject* o) {
    Player* p = o ? o->GetComponent<Player>() : nullptr;
    if (p) players.push_back(p);
    return p;
  };
  // A hero the content lacks (a downloaded preset, a cloud profile) still races, with the
  // default hero; a bot never takes the player's place.
  Player* you = nullptr;
  try {
    you = add(Factory::Players::Create(PlayInfo::heroId, root, 0, false));
  } catch (const std::exception& e) {
    Engine::Log::Error(std::string("Playground: ") + e.what());
    int fallback = Config::ProfilePreset().heroId;
    try {
      // Trying the same hero id again would only fail again, so the default is used only when it
      // differs.
      if (fallback != PlayInfo::heroId)
        you = add(Factory::Players::Create(fallback, root, 0, false));
    } catch (const std::exception& again) {
      Engine::Log::Error(std::string("Playground: ") + again.what());
    }
  }
  for (int line = 1; line <= 3; ++line) {
    int hero = Profile::Level() < Config::UnlockFeatures().bundleLockLevel
                   ? line
                   : Engine::Random::Global().Int(1, 23);
    try {
      Player* bot = add(Factory::Players::Create(hero, root, line, true));
      if (bot && bot->rigid) bot->rigid->SetDrag(BotDrag(PlayInfo::level.index));
    } catch (const std::exception& e) {
      Engine::Log::Error(std::string("Playground: ") + e.what());
    }
  }
  // Stays null when neither the chosen hero nor the default could be created; OnFrame and Ranking
  // both check for that.
  player = you;
}

// A curve value below zero is raised to 0, so -0.5 gives no drag; an empty curve falls back to the
// gameplay value as it stands.
float Playground::BotDrag(int level) {
  const auto& byLevel = Config::Difficulty().botDrag;
  if (byLevel.Empty()) return Config::Gameplay().character.movement.botDrag;
  return std::max(0.0f, byLevel.Evaluate(static_cast<float>(level)));
}

void Playground::Go() {
  // The race's random source is set before the bots are added, so what they draw from it belongs
  // to this race.
  RaceRandom::Begin();
  // Bots that already have their driver are passed over, so calling Go again adds no second one.
  for (auto& p : players)
    if (p && p->IsBot() && !p->GetComponent<PlayerBot>())
      p->GetSceneObject()->AddComponent<PlayerBot>();
  RaceFeedback::Play(Factory::Sounds().runStart);
}

void Playground::OnStart() {
  StartRoutine(Ranking());
}

void Playground::OnFrame() {
  // A distance of 0 means there is no track length to divide by. At z 50 on a track of 200 the
  // progress is 0.25; it is not clamped.
  if (player && Road::distance != 0)
    PlayInfo::stats.levelProgress = player->GetTransform().Position().z / Road::distance;
}

void Playground::OnDestroy() {
  // Only the current instance clears the reference: an older one destroyed late must not wipe out
  // its successor.
  if (instance.Get() == this) instance = nullptr;
}

// Runs until the player's runner enters the level end, which leaves the last rank written as the
// player's final one. Without a player it checks again every frame.
Engine::Routine Playground::Ranking() {
  while (!(player && player->LevelEndEntered)) {
    if (!player || players.empty()) {
      co_await Engine::NextFrame();
      continue;
    }
    // Destroyed runners go first, because the comparison below dereferences both references.
    std::erase_if(players, [](const Engine::Ref<Player>& p) { return !p; });
    // Sorts the shared list itself, so after this its order is the ranking, not the starting
    // lines. Being stable, it lets runners level with each other keep their places. Distances 30,
    // 42, 35 and 10 give ranks 3, 1, 2 and 4.
    std::stable_sort(players.begin(), players.end(),
                     [](const Engine::Ref<Player>& a, const Engine::Ref<Player>& b) {
                       return a->GetTransform().Position().z > b->GetTransform().Position().z;
                     });
    for (size_t i = 0; i < players.size(); ++i) {
      int rank = static_cast<int>(i) + 1;
      players[i]->SetRank(rank);
      if (players[i].Get() == player.Get()) PlayInfo::stats.rank = rank;
    }
    // Waits in real time, so the ranking keeps its pace when the time scale changes.
    co_await Engine::WaitRealSeconds(0.02);
  }
}

namespace {
// The runners were objects of the last scene.
void ResetPlayground() {
  Playground::players.clear();
  Playground::player = nullptr;
}
const Engine::ResetHook resetHook(Engine::ProcessReset::Layer::Game,
                                  Engine::ProcessReset::Depth::Scene, "playground",
                                  ResetPlayground);
}  // namespace

}  // namespace Zel
