/*
 * Gives the platform tests a common start, a common end and a record of what happened in between.
 * SetUp builds the engine context, points the bridge at an empty folder and begins collecting log
 * lines; StartPhone, called by the test itself, installs the phone, initializes the SDK bridge and
 * begins collecting calls. Tests then advance time with RunSeconds and query the records through
 * CallsTo and Logged.
 */
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/bridge/Bridge.h"
#include "engine/core/EngineLoop.h"
#include "engine/core/Log.h"
#include "platform/morvel/OvaMorvel.h"
#include "sim/Phone.h"
#include "sim/morvel/MorvelSdk.h"
#include "tests/support/TestContext.h"

// A test context per case (the real engine on the virtual clock; see TestSupport::TestContext),
// the stand-in phone behind the bridge with scripted settings, the bridge initialized, and every
// bridge call and log line kept for the checks.
class PlatformFixture : public ::testing::Test {
 protected:
  std::filesystem::path dir;
  // Outgoing calls only; messages coming back from the phone are filtered out by the listener.
  std::vector<Engine::CallRecord> calls;
  // Guards logLines, which the log callback may fill from another thread while Logged is reading
  // it.
  std::mutex logMutex;
  std::vector<std::string> logLines;
  uint64_t logId = 0;

  void SetUp() override {
    context_.emplace(TestSupport::TestContext::Options{.dataFolder = false, .name = "platform"});
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Suite and test name are both part of the path, so two tests do not share a folder.
    dir = std::filesystem::temp_directory_path() /
          (std::string("zel-platform-") + info->test_suite_name() + "-" + info->name());
    // Clears what an aborted earlier run may have left behind, since TearDown would not have run
    // then.
    std::filesystem::remove_all(dir);
    Engine::Bridge::SetDataFolder(dir.string());
    logId = Engine::Log::AddCallback(
        [this](Engine::LogLevel, const std::string& message, const std::string&) {
          std::lock_guard<std::mutex> lock(logMutex);
          logLines.push_back(message);
        });
  }
  void TearDown() override {
    // The callback captures this fixture, so it has to go before the members it writes to are
    // destroyed.
    Engine::Log::RemoveCallback(logId);
    context_.reset();
    std::filesystem::remove_all(dir);
  }
  // Scripted phone: instant answers unless a test says otherwise.
  static Sim::SimSettings Instant() {
    Sim::SimSettings s;
    // The loop goes over pointers so that the settings in s are changed and not copies of them.
    for (auto* ad : {&s.interstitial, &s.rewarded, &s.banner}) ad->loadSeconds = 0;
    s.cloud.signInSeconds = s.cloud.loadSeconds = s.cloud.saveSeconds = 0;
    s.remoteConfig.fetchSeconds = 0;
    return s;
  }
  void StartPhone(const Sim::SimSettings& s = Instant()) {
    Sim::Phone::Install(s);
    Morvel::OvaMorvel::Initialize();
    // The listener is added after Initialize, so the calls made during initialization are not in
    // the list; clearing drops those from an earlier start in the same test.
    calls.clear();
    Engine::Bridge::AddListener([this](const Engine::CallRecord& r) {
      if (r.kind == Engine::CallRecord::Kind::Call) calls.push_back(r);
    });
  }
  // Returns copies in call order, and an empty vector if the method was never called.
  std::vector<Engine::CallRecord> CallsTo(const std::string& method) const {
    std::vector<Engine::CallRecord> out;
    for (auto& c : calls)
      if (c.member == method) out.push_back(c);
    return out;
  }
  bool Logged(const std::string& line) {
    std::lock_guard<std::mutex> lock(logMutex);
    for (auto& l : logLines)
      if (l == line) return true;
    return false;
  }
  // Converts seconds to whole frames at 60 per second, rounded to the nearest: 0.05 gives 3 frames
  // and 1.0 / 60 gives 1.
  void RunSeconds(double s) { Engine::EngineLoop::Get().RunFrames(static_cast<int>(s * 60 + 0.5)); }

 private:
  // Optional so that the context is built in SetUp and destroyed at a chosen point in TearDown,
  // ahead of deleting the folder.
  std::optional<TestSupport::TestContext> context_;
};
