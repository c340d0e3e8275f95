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

namespace FlowTest {

// A fresh engine on the virtual clock with the game manager, its canvas and event system, every
// component type, the built-in content, a new player's profile in memory and a private data
// folder; errors in the log are collected.
class FlowFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    using namespace Engine;
    EngineLoop::Get().Reset(std::make_unique<VirtualClock>());
    dataDir_ = std::filesystem::temp_directory_path() /
               ("zel-flow-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dataDir_);
    std::filesystem::create_directories(dataDir_);
    RunOptions::Current().dataDir = dataDir_.string();
    RunOptions::Current().headless = true;
    KeyValueStore::CloseMain();
    PhysicsLayers::ResetToDefaults();
    Physics::SetGravity({0, -9.81f, 0});
    Input::Reset();
    Zel::RaceLauncher::RegisterComponents();
    Zel::RegisterPieceComponents();
    Lumora::RegisterFrameUiComponents();
    Zel::RegisterMetaComponents();
    Zel::RegisterFlowComponents();
    Zel::RegisterResultComponents();
    Lumora::PlatformFacts::UseGeneratedAssets();
    Lumora::GameManager::ResetAll();
    Zel::PlayInfo::Reset();
    Zel::Road::path.clear();
    Zel::Road::distance = 0;
    Zel::Playground::players.clear();
    Zel::Playground::player = nullptr;
    Zel::Factory::ClearCaches();
    Zel::Lands::ClearCache();
    Zel::Land::Clear();
    Zel::SceneDelivery::Reset();
    Zel::ZelAnalytics::Reset();
    Zel::Config::Unload();
    Infrastructure::Profile::Uninstall();
    Infrastructure::Profile::SetDataType<Zel::ProfileModel>();
    Random::SeedGlobal(1);
    Time::SetTimeScale(1);
    Zel::RaceLauncher::EnsureRuntime();
    Application::SetUrlOpener([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
    logId_ = Log::AddCallback([this](LogLevel level, const std::string& m, const std::string&) {
      if (level == LogLevel::Error) errors.push_back(m);
      logged.push_back(m);
    });
  }
  void TearDown() override {
    using namespace Engine;
    Log::RemoveCallback(logId_);
    Application::SetUrlOpener(nullptr);
    Input::Reset();
    EngineLoop::Get().Reset();
    Lumora::GameManager::ResetAll();
    Zel::Lands::ClearCache();
    Infrastructure::Profile::Uninstall();
    KeyValueStore::CloseMain();
    RunOptions::Current().dataDir.clear();
    std::filesystem::remove_all(dataDir_);
  }

  void Frames(int n) { Engine::EngineLoop::Get().RunFrames(n); }
  void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
  bool Until(const std::function<bool()>& done, double seconds) {
    return Engine::EngineLoop::Get().RunUntil(done, static_cast<int>(seconds * 60));
  }
  bool Logged(const std::string& line) const {
    return std::find(logged.begin(), logged.end(), line) != logged.end();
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

  std::vector<std::string> errors;
  std::vector<std::string> logged;
  std::vector<std::string> opened;

 private:
  std::filesystem::path dataDir_;
  std::shared_ptr<Engine::ScriptedInput> finger_;
  uint64_t logId_ = 0;
};

}  // namespace FlowTest
