#include "game/race/RaceWorld.h"

#include <memory>

#include "engine/core/EngineLoop.h"
#include "engine/core/Log.h"
#include "engine/core/RunOptions.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/render/Presentation.h"
#include "frame/GameManager.h"
#include "game/race/Playground.h"
#include "game/race/Road.h"

namespace Zel {

void RaceWorld::Fresh() {
  using namespace Engine;
  EngineLoop::Get().Reset(std::make_unique<VirtualClock>());
  if (!Physics::Restart()) Log::Error("The physics world kept objects of the last race");
  PhysicsLayers::ResetToDefaults();
  Physics::SetGravity({0, -9.81f, 0});
  Physics::Install();
  RunOptions::Current().headless = true;
  if (!Presentation::Installed()) Presentation::Install(RunOptions::Current());
  Input::Reset();
  Lumora::GameManager::ResetAll();
  Road::path.clear();
  Playground::players.clear();
  Playground::player = nullptr;
}

}  // namespace Zel
