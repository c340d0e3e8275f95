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
#include "tests/support/GameContext.h"

namespace RaceTest {

using namespace Engine;

// A game context per test (see TestSupport::GameContext): a fresh engine on the virtual clock
// (1/60 s frames, 0.02 s physics steps) with physics, the input slot, every component type, the
// built-in assets and their index; errors in the log are collected. A table's rows take a
// TestSupport::GameContext each.
class RaceFixture : public ::testing::Test, public TestSupport::GameContext {
 protected:
  RaceFixture() : GameContext(Options{.name = "race"}) {}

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
};

}  // namespace RaceTest
