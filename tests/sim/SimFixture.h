/*
 * Shared base for tests against the simulated phone: it builds an engine context, a temporary
 * folder and an inbox that records the SDK's messages. A test calls Install, makes its bridge
 * calls, runs frames with RunSeconds, then reads the inbox or a log file through Lines.
 */
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/bridge/Bridge.h"
#include "engine/bridge/BridgeReceiver.h"
#include "engine/core/Component.h"
#include "engine/core/EngineLoop.h"
#include "engine/core/Time.h"
#include "sim/Phone.h"
#include "tests/support/TestContext.h"

// What the stand-in SDK sent to "Morvel", with the real time it arrived.
struct MorvelInbox : Engine::Component, Engine::BridgeReceiver {
  struct Message {
    std::string method, payload;
    double at;
  };
  std::vector<Message> got;
  bool ReceiveMessage(const std::string& method, const std::string& payload) override {
    got.push_back({method, payload, Engine::Time::RealtimeSinceStartup()});
    return true;
  }
  // Joins method and payload with a colon, which stays when the payload is empty: "OnLoadResult:".
  std::vector<std::string> Methods() const {
    std::vector<std::string> out;
    for (auto& m : got) out.push_back(m.method + ":" + m.payload);
    return out;
  }
};

// A test context per case (a fresh engine on the virtual clock; see TestSupport::TestContext), a
// temporary folder for the phone and a phone with given settings.
class SimFixture : public ::testing::Test {
 protected:
  std::filesystem::path dir;
  // Belongs to its scene object, so it must not be used once TearDown has reset the context.
  MorvelInbox* inbox = nullptr;

  void SetUp() override {
    context_.emplace(TestSupport::TestContext::Options{.dataFolder = false, .name = "sim"});
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir = std::filesystem::temp_directory_path() /
          (std::string("zel-sim-") + info->test_suite_name() + "-" + info->name());
    std::filesystem::remove_all(dir);
    Engine::Bridge::SetDataFolder(dir.string());
    inbox = Engine::SceneObject::Create("Morvel")->AddComponent<MorvelInbox>();
  }
  void TearDown() override {
    // The engine goes first, so nothing still running can write into the folder while it is
    // removed.
    context_.reset();
    std::filesystem::remove_all(dir);
  }
  void Install(const Sim::SimSettings& s = {}) { Sim::Phone::Install(s); }
  // Counts 60 frames to the second and rounds to the nearest: 0.6 s gives 36 frames. Below half a
  // frame no frame runs.
  void RunSeconds(double s) { Engine::EngineLoop::Get().RunFrames(static_cast<int>(s * 60 + 0.5)); }
  // A file that does not exist gives an empty list; a line that is not valid JSON throws.
  std::vector<nlohmann::json> Lines(const std::string& file) {
    std::vector<nlohmann::json> out;
    std::ifstream in(dir / "sim" / file);
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
  }

 private:
  std::optional<TestSupport::TestContext> context_;
};
