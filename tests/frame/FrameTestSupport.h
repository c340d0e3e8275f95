#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "engine/core/EngineLoop.h"
#include "engine/core/Log.h"
#include "engine/core/RunOptions.h"
#include "engine/device/KeyValueStore.h"
#include "frame/Core.h"
#include "frame/PlatformFacts.h"

namespace FrameTest {

// A fresh engine on the virtual clock with a private, empty data folder, and the log captured.
class Fixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::EngineLoop::Get().Reset();
    dataDir = std::filesystem::temp_directory_path() /
              ("zel-frame-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    Engine::RunOptions::Current().dataDir = dataDir.string();
    Engine::KeyValueStore::CloseMain();
    Lumora::Core::instance.reset();
    Engine::AssetStore::Clear();
    logId = Engine::Log::AddCallback(
        [this](Engine::LogLevel level, const std::string& m, const std::string&) {
          logged.push_back({level, m});
        });
  }
  void TearDown() override {
    Engine::Log::RemoveCallback(logId);
    Engine::EngineLoop::Get().Reset();
    Engine::KeyValueStore::CloseMain();
    Engine::RunOptions::Current().dataDir.clear();
    std::filesystem::remove_all(dataDir);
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
};

}  // namespace FrameTest
