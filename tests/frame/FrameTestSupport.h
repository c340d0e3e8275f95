#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "engine/core/EngineLoop.h"
#include "engine/core/Log.h"
#include "engine/core/RunOptions.h"
#include "engine/device/KeyValueStore.h"
#include "frame/Core.h"
#include "frame/PlatformFacts.h"
#include "tests/support/TestContext.h"

namespace FrameTest {

// A test context per case (a fresh engine on the virtual clock with a private, empty data
// folder; see TestSupport::TestContext), and the log captured.
class Fixture : public ::testing::Test {
 protected:
  void SetUp() override {
    context_.emplace(TestSupport::TestContext::Options{.name = "frame"});
    dataDir = context_->dataDir;
    // These tests write asset files of their own: nothing read before may stand for them.
    Engine::AssetStore::Clear();
    logId = Engine::Log::AddCallback(
        [this](Engine::LogLevel level, const std::string& m, const std::string&) {
          logged.push_back({level, m});
        });
  }
  void TearDown() override {
    Engine::Log::RemoveCallback(logId);
    context_.reset();
  }
  bool LoggedError(const std::string& prefix) const {
    for (auto& [level, m] : logged)
      if (level == Engine::LogLevel::Error && m.rfind(prefix, 0) == 0) return true;
    return false;
  }
  bool Logged(const std::string& part) const {
    for (auto& [level, m] : logged)
      if (m.find(part) != std::string::npos) return true;
    return false;
  }

  std::filesystem::path dataDir;
  std::vector<std::pair<Engine::LogLevel, std::string>> logged;
  uint64_t logId = 0;

 private:
  std::optional<TestSupport::TestContext> context_;
};

}  // namespace FrameTest
