#pragma once
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/EngineLoop.h"
#include "engine/core/Log.h"
#include "engine/core/RunOptions.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/device/Application.h"
#include "engine/device/KeyValueStore.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/render/Presentation.h"
#include "engine/ui/RectTransform.h"
#include "engine/util/Random.h"
#include "frame/GameManager.h"
#include "frame/PlatformFacts.h"
#include "frame/ui/FrameUiComponents.h"
#include "game/data/Config.h"
#include "game/data/Profile.h"
#include "game/data/factory/Factory.h"
#include "game/data/info/PlayInfo.h"
#include "game/flow/FlowComponents.h"
#include "game/flow/result/ResultComponents.h"
#include "game/flow/result/Rateus.h"
#include "game/meta/Land.h"
#include "game/meta/Lands.h"
#include "game/meta/MetaComponents.h"
#include "game/race/Playground.h"
#include "game/race/RaceLauncher.h"
#include "game/race/Road.h"
#include "game/race/pieces/PieceComponents.h"
#include "platform/loading/ZelAnalytics.h"
#include "platform/scenes/SceneDelivery.h"
#include "tests/support/GameContext.h"

namespace FlowTest {

// A game context (see TestSupport::GameContext) with the game manager, its canvas and event
// system, a new player's profile in memory and a private data folder; links are caught instead
// of opened. Table rows take a FlowContext each.
class FlowContext : public TestSupport::GameContext {
 public:
  FlowContext() : GameContext(Options{.name = "flow"}) {
    Infrastructure::Profile::SetDataType<Zel::ProfileModel>();
    Zel::RaceLauncher::EnsureRuntime();
    Engine::Application::SetUrlOpener([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
  }

  // A finger on the screen through the input facade.
  Engine::ScriptedInput& Finger() {
    if (!finger_) {
      finger_ = std::make_shared<Engine::ScriptedInput>();
      Engine::Input::SetSource(finger_);
    }
    return *finger_;
  }
  // The screen point at the centre of a UI element.
  static glm::vec2 CentreOf(Engine::Component* c) {
    auto corners = Engine::RectTransform::Of(c->GetSceneObject())->GetWorldCorners();
    return (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
  }

  std::vector<std::string> opened;

 private:
  std::shared_ptr<Engine::ScriptedInput> finger_;
};

class FlowFixture : public ::testing::Test, public FlowContext {};

}  // namespace FlowTest
