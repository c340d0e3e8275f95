#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/EngineLoop.h"
#include "engine/core/Log.h"
#include "engine/core/RunOptions.h"
#include "engine/core/World.h"
#include "engine/device/Application.h"
#include "engine/device/KeyValueStore.h"
#include "frame/Core.h"
#include "services/ad/Ad.h"
#include "services/analytics/Analytics.h"
#include "services/config/Config.h"
#include "services/loader/Loader.h"
#include "frame/MobileNotification.h"
#include "services/profile/Profile.h"
#include "tests/support/TestContext.h"

namespace ServicesTest {

// Records every call; remote values and fetch outcomes are scripted.
class FakeAnalytics : public Infrastructure::Analytics::IAnalytics {
 public:
  // One line of text per recorded call, in call order. Config reads leave no entry here, and
  // fetches are only counted in fetches.
  std::vector<std::string> calls;
  std::map<std::string, std::string> remote;
  // Outcome of each fetch in turn (missing: true). Answered at once unless deferred.
  std::vector<bool> fetchResults;
  int fetches = 0;
  bool throwOnLevelStart = false;

  void SetUserProperty(const std::string& key, const std::string& value) override {
    calls.push_back("prop " + key + "=" + value);
  }
  void FetchRemoteConfig(std::function<void(bool)> onReceived) override {
    // The counter doubles as the index into fetchResults. With {false}, the first fetch fails, and
    // the second and later ones succeed.
    const bool ok = fetches < static_cast<int>(fetchResults.size()) ? fetchResults[fetches] : true;
    // Advanced before the callback, so a retry started from inside onReceived takes the next
    // scripted result and not the same one again.
    ++fetches;
    onReceived(ok);
  }
  std::string GetRemoteConfigValue(const std::string& key, const std::string& def) override {
    auto it = remote.find(key);
    return it == remote.end() ? def : it->second;
  }
  int32_t GetRemoteConfigValue(const std::string& key, int32_t def) override {
    auto it = remote.find(key);
    if (it == remote.end()) return def;
    try {
      // std::stoi reads a leading number and ignores what follows, so "12abc" gives 12. Text
      // without a number, or one too big for int, throws and falls back to def.
      return std::stoi(it->second);
    } catch (...) {
      return def;
    }
  }
  void LevelStart(const std::string& mode, int32_t number) override {
    // Thrown before the call is recorded, so a failed start leaves no "levelStart" entry to count.
    if (throwOnLevelStart) throw std::runtime_error("sdk down");
    calls.push_back("levelStart " + mode + " " + std::to_string(number));
  }
  void LevelEnd(const std::string& mode, int32_t number, bool winner) override {
    calls.push_back("levelEnd " + mode + " " + std::to_string(number) + (winner ? " win" : ""));
  }
  void EarnReource(const std::string& item, const std::string& currency, int32_t v) override {
    calls.push_back("earn " + item + " " + currency + " " + std::to_string(v));
  }
  void SpendReource(const std::string& item, const std::string& currency, int32_t v) override {
    calls.push_back("spend " + item + " " + currency + " " + std::to_string(v));
  }
  void AdShowRequest(Infrastructure::Ad::Type t, const std::string& p) override {
    calls.push_back("adRequest " + std::to_string(static_cast<int>(t)) + " " + p);
  }
  void AdShowSucceed(Infrastructure::Ad::Type t, const std::string& p) override {
    calls.push_back("adSucceed " + std::to_string(static_cast<int>(t)) + " " + p);
  }
  void AdShowFailed(Infrastructure::Ad::Type t, const std::string& p) override {
    calls.push_back("adFailed " + std::to_string(static_cast<int>(t)) + " " + p);
  }
  void LogEvent(const std::string& n, const std::string& l, const std::string& v) override {
    calls.push_back("event " + n + " " + l + " " + v);
  }
  std::string ToString() const override { return "FakeAnalytics"; }

  int Count(const std::string& prefix) const {
    int n = 0;
    // rfind with position 0 matches only at the start of the entry. Count("earn gems") therefore
    // finds "earn gems x 5" but not "spend gems x 5".
    for (auto& c : calls) n += c.rfind(prefix, 0) == 0;
    return n;
  }
};

// Answers each show at once: closed(result) or failed when failNext is set.
class FakeProvider : public Infrastructure::Ad::IProvider {
 public:
  std::vector<std::string> shows;
  bool result = true;
  // Answer doesn't clear this, so shows keep failing until the test sets it back to false.
  bool failNext = false;
  int hides = 0;
  void ShowInterstitial(std::function<void(bool)> c, std::function<void()> f) override {
    Answer("interstitial", c, f);
  }
  void ShowRewarded(std::function<void(bool)> c, std::function<void()> f) override {
    Answer("rewarded", c, f);
  }
  void ShowBanner(std::function<void(bool)> c, std::function<void()> f) override {
    Answer("banner", c, f);
  }
  void HideBanner() override { ++hides; }

 private:
  // Shared by the three show methods: it records the kind first, then invokes exactly one of the
  // two callbacks, so the show is already listed when the callback runs.
  void Answer(const std::string& kind, std::function<void(bool)>& c, std::function<void()>& f) {
    shows.push_back(kind);
    if (failNext)
      f();
    else
      c(result);
  }
};

// The cloud: holds one text; answers load when told to (or never).
class FakeSerializer : public Infrastructure::Profile::ISerializer {
 public:
  std::string stored;
  bool answerLoad = true;
  bool answerSignIn = true;
  std::vector<std::string> saves;
  // The callback of a Load left unanswered. A test calls it later to deliver a late cloud reply;
  // another unanswered Load replaces it.
  std::function<void(const std::string&)> pendingLoad;
  int signIns = 0;

  void SignIn(std::function<void(bool)> callback) override {
    ++signIns;
    if (answerSignIn) callback(true);
  }
  void Load(std::function<void(const std::string&)> onCompleted) override {
    if (answerLoad)
      onCompleted(stored);
    else
      pendingLoad = std::move(onCompleted);
  }
  void Save(const std::string& data, std::function<void(bool)> callback) override {
    saves.push_back(data);
    // Later loads return what was saved last, so one fake kept across NewProcess acts as a cloud
    // that outlives the process.
    stored = data;
    callback(true);
  }
};

// A test context per case: a fresh process on a temporary data folder, with the virtual clock
// (see TestSupport::TestContext).
class ServicesFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // The context comes first because dataDir is taken from it.
    context_.emplace(TestSupport::TestContext::Options{.name = "services"});
    dataDir = context_->dataDir;
    logId = Engine::Log::AddCallback(
        [this](Engine::LogLevel level, const std::string& m, const std::string&) {
          // Only the Error level gets "E "; other levels, warnings included, get "I ". Searching
          // for "E [Profile]" thus also checks the severity.
          logs.push_back((level == Engine::LogLevel::Error ? "E " : "I ") + m);
        });
  }
  void TearDown() override {
    // The callback captures this, so it is removed before the context and the fixture go away.
    Engine::Log::RemoveCallback(logId);
    context_.reset();
  }

  // Everything a process keeps in memory is forgotten; files and settings stay.
  void NewProcess() { context_->NewProcess(); }

  // Runs a start-up step to its end on the virtual clock; returns its result.
  bool Run(Engine::Task<bool> task, int maxFrames = 60 * 120) {
    task.Start();
    // Stops at the first frame after which the task is done, or after maxFrames (7200 by default),
    // so a step that hangs fails the expectation below instead of blocking the run.
    Engine::EngineLoop::Get().RunUntil([&] { return task.Done(); }, maxFrames);
    EXPECT_TRUE(task.Done());
    return task.Result();
  }
  bool Logged(const std::string& text) const {
    // A substring search over all lines since SetUp. NewProcess doesn't empty logs, so a test that
    // expects the same message again has to clear them first.
    for (auto& l : logs)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }

  std::filesystem::path dataDir;
  std::vector<std::string> logs;
  uint64_t logId = 0;

 private:
  std::optional<TestSupport::TestContext> context_;
};

}  // namespace ServicesTest
