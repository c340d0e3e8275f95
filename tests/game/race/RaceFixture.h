#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/core/RunOptions.h"
#include "engine/render/Presentation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/util/Random.h"
#include "frame/GameManager.h"
#include "frame/PlatformFacts.h"
#include "game/data/Config.h"
#include "game/data/factory/Factory.h"
#include "game/data/info/PlayInfo.h"
#include "game/race/Playground.h"
#include "game/race/RaceLauncher.h"
#include "game/race/Road.h"
#include "game/race/pieces/PieceComponents.h"

namespace RaceTest {

using namespace Engine;

// A fresh engine on the virtual clock (1/60 s frames, 0.02 s physics steps) with physics, the
// input slot, every component type, the built-in assets and their index.
class RaceFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    EngineLoop::Get().Reset(std::make_unique<VirtualClock>());
    PhysicsLayers::ResetToDefaults();
    Physics::SetGravity({0, -9.81f, 0});
    Physics::Install();
    // Null drawing, the input slot and silent audio, once for the whole test program.
    RunOptions::Current().headless = true;
    if (!Presentation::Installed()) Presentation::Install(RunOptions::Current());
    Input::Reset();
    Zel::RaceLauncher::RegisterComponents();
    Zel::RegisterPieceComponents();
    Lumora::PlatformFacts::UseGeneratedAssets();
    Lumora::GameManager::ResetAll();
    Zel::PlayInfo::Reset();
    Zel::Road::path.clear();
    Zel::Road::distance = 0;
    Zel::Playground::players.clear();
    Zel::Playground::player = nullptr;
    Zel::Factory::ClearCaches();
    Random::SeedGlobal(1);
    logId_ = Log::AddCallback([this](LogLevel level, const std::string& m, const std::string&) {
      if (level == LogLevel::Error) errors.push_back(m);
    });
  }
  void TearDown() override {
    Log::RemoveCallback(logId_);
    Input::Reset();
    EngineLoop::Get().Reset();
    Lumora::GameManager::ResetAll();
    PhysicsLayers::ResetToDefaults();
  }

  // A static floor box whose top is at y = top, on the "Floor" layer, tilted by pitch degrees
  // about x (positive: the far end lower).
  SceneObject* Floor(float top = 0, float pitch = 0, glm::vec3 size = {20, 1, 200}) {
    SceneObject* o = SceneObject::Create("Floor");
    o->SetLayer(PhysicsLayers::NameToLayer("Floor"));
    o->GetTransform().SetEulerAngles({pitch, 0, 0});
    o->GetTransform().SetPosition(glm::vec3(0, top, 0) - o->GetTransform().Up() * (size.y / 2));
    o->AddComponent<BoxCollider>()->SetSize(size);
    return o;
  }
  void Frames(int n) { EngineLoop::Get().RunFrames(n); }
  void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }

  std::vector<std::string> errors;

 private:
  uint64_t logId_ = 0;
};

}  // namespace RaceTest
