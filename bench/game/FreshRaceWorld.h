#pragma once
#include <memory>

#include "engine/core/EngineLoop.h"
#include "engine/core/RunOptions.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/render/Presentation.h"
#include "frame/GameManager.h"
#include "game/race/Playground.h"
#include "game/race/Road.h"

namespace Bench {

// A clean engine for the next race: virtual clock, default physics, headless presentation, no
// screens and no track left from the previous race.
inline void FreshRaceWorld() {
  using namespace Engine;
  EngineLoop::Get().Reset(std::make_unique<VirtualClock>());
  PhysicsLayers::ResetToDefaults();
  Physics::SetGravity({0, -9.81f, 0});
  Physics::Install();
  RunOptions::Current().headless = true;
  if (!Presentation::Installed()) Presentation::Install(RunOptions::Current());
  Input::Reset();
  Lumora::GameManager::ResetAll();
  Zel::Road::path.clear();
  Zel::Playground::players.clear();
}

}  // namespace Bench
