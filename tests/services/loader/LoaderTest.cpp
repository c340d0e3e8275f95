/*
 * Checks the start-up sequence from the outside: the order in which registered steps run, what a
 * failing step does, and when completion subscribers are called. A typical case queues steps that
 * append tags to a local list, boots, runs frames until the loader reports Completed, then
 * compares the list. The fixture sets up an engine context and a data folder for the case and
 * gathers error log messages in a list that the failure case searches. Steps have to be queued
 * before the boot, because the sequence starts soon after it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/EngineLoop.h"
#include "engine/core/Log.h"
#include "engine/core/RunOptions.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/device/KeyValueStore.h"
#include "engine/assets/AssetStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiComponents.h"
#include "frame/AppBoot.h"
#include "frame/FrameComponents.h"
#include "frame/GameManager.h"
#include "frame/OnlineTimer.h"
#include "frame/StartupHooks.h"
#include "services/loader/Loader.h"
#include "tests/support/TestContext.h"

using Infrastructure::Loader;

namespace {
// The tag is pushed after the wait, so the list shows the order in which steps finish, not the
// order in which they start. The tag is taken by value because the coroutine may outlive the
// caller's temporary. The list is a raw pointer and has to outlive the run, which a local of the
// test body does.
Engine::Task<bool> Record(std::vector<std::string>* calls, std::string tag, double wait) {
  if (wait > 0) co_await Engine::WaitSeconds(wait);
  calls->push_back(tag);
  co_return true;
}
// Fails only after a suspension, so the exception comes out of a task that is already being
// awaited, not out of the call that creates it.
Engine::Task<bool> Throwing() {
  co_await Engine::NextFrame();
  throw std::runtime_error("step broke");
}

class LoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    context_.emplace(TestSupport::TestContext::Options{.dataFolder = false});
    // The process id and the case name keep test processes that run side by side out of one
    // another's folder. The removal below clears what an interrupted run with the same id may have
    // left.
    dataDir = std::filesystem::temp_directory_path() /
              ("zel-loader-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dataDir);
    Engine::RunOptions::Current().dataDir = dataDir.string();
    // The callback captures the fixture, so TearDown has to remove it before the fixture is
    // destroyed.
    logId = Engine::Log::AddCallback(
        [this](Engine::LogLevel level, const std::string& m, const std::string&) {
          if (level == Engine::LogLevel::Error) errors.push_back(m);
        });
  }
  void TearDown() override {
    // Taken off first, so that nothing logged while the context goes down is added to the list.
    // The folder goes last, once the engine that may use it is gone.
    Engine::Log::RemoveCallback(logId);
    context_.reset();
    // The options are shared through Current(), so a path left here would still name the deleted
    // folder when the next case starts.
    Engine::RunOptions::Current().dataDir.clear();
    std::filesystem::remove_all(dataDir);
  }
  // Boots like the app: hooks after the first scene, then frames until the sequence ends.
  bool Boot(int maxFrames = 2000) {
    // Has to come before the phases below, since a phase can only run hooks that are already
    // registered.
    Loader::RegisterStartupHooks();
    Lumora::StartupHooks::Run(Lumora::StartupHooks::Phase::BeforeSplashScreen);
    Lumora::StartupHooks::Run(Lumora::StartupHooks::Phase::BeforeSceneLoad);
    Lumora::StartupHooks::Run(Lumora::StartupHooks::Phase::AfterSceneLoad);
    // The frame limit turns a sequence that never completes into a failed assertion instead of an
    // endless loop.
    return Engine::EngineLoop::Get().RunUntil(
        [] { return Loader::CurrentState() == Loader::State::Completed; }, maxFrames);
  }

  std::filesystem::path dataDir;
  std::vector<std::string> errors;
  uint64_t logId = 0;

 private:
  // Optional so that SetUp and TearDown decide when the context is built and destroyed, rather
  // than the fixture's own constructor and destructor.
  std::optional<TestSupport::TestContext> context_;
};
}  // namespace

TEST_F(LoaderTest, StepsRunInAscendingOrderThenCallbacks) {
  std::vector<std::string> calls;
  // The numbers are added as 80, 10, 50, so running in order of adding would fail the case. Step
  // 10 also waits 0.5 s while the others do not wait: it can only come first if a step is awaited
  // to its end before the next one starts.
  Loader::AddPostloadAction(80, [&] { return Record(&calls, "post80", 0); });
  Loader::AddPostloadAction(10, [&] { return Record(&calls, "post10", 0.5); });
  Loader::AddPostloadAction(50, [&] { return Record(&calls, "post50", 0); });
  Loader::AddPreloadAction(10, [&] {
    // Added while the pre-load steps run: still run with the post-load steps.
    Loader::AddPostloadAction(60, [&] { return Record(&calls, "post60", 0); });
    return Record(&calls, "pre10", 0.2);
  });
  Loader::SubscribeLoadCompleted([&] { calls.push_back("completed1"); });
  Loader::SubscribeLoadCompleted([&] { calls.push_back("completed2"); });

  ASSERT_TRUE(Boot());
  EXPECT_EQ(calls, (std::vector<std::string>{"pre10", "post10", "post50", "post60", "post80",
                                             "completed1", "completed2"}));
  // Completion hides the loader's object but does not destroy it, so it can still be found by
  // name.
  Engine::SceneObject* loader = Engine::SceneObject::Find("Loader");
  ASSERT_NE(loader, nullptr);
  EXPECT_TRUE(loader->Hidden());
  EXPECT_TRUE(loader->KeepAcrossLoads());
  EXPECT_EQ(Engine::EngineLoop::Get().TargetFrameRate(), 60);
}

TEST_F(LoaderTest, FailingStepsAndCallbacksAreLoggedAndTheRestRuns) {
  std::vector<std::string> calls;
  // Throws from the lambda itself, before there is a task to await, while step 20 throws from
  // inside a running one. The return type is spelled out because a body that only throws would
  // otherwise be deduced as void.
  Loader::AddPostloadAction(10, []() -> Engine::Task<bool> { throw std::runtime_error("sync"); });
  Loader::AddPostloadAction(20, [] { return Throwing(); });
  Loader::AddPostloadAction(30, [&] { return Record(&calls, "post30", 0); });
  // The throwing subscriber comes first, so the second one shows that the remaining callbacks are
  // still called.
  Loader::SubscribeLoadCompleted([] { throw std::runtime_error("subscriber"); });
  Loader::SubscribeLoadCompleted([&] { calls.push_back("completed"); });

  ASSERT_TRUE(Boot());
  EXPECT_EQ(calls, (std::vector<std::string>{"post30", "completed"}));
  // Looks for a part of the message, so the log line may carry more text around the exception's
  // own.
  auto has = [&](const std::string& part) {
    for (auto& e : errors)
      if (e.find(part) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(has("sync"));
  EXPECT_TRUE(has("step broke"));
  EXPECT_TRUE(has("subscriber"));
}

TEST_F(LoaderTest, SubscribersThatLeaveOrComeLateAreNotCalled) {
  int early = 0, removed = 0, late = 0;
  Loader::SubscribeLoadCompleted([&] { ++early; });
  auto id = Loader::SubscribeLoadCompleted([&] { ++removed; });
  Loader::UnsubscribeLoadCompleted(id);
  ASSERT_TRUE(Boot());
  // Joins after Completed. The ten extra frames would give a repeated or delayed notification time
  // to arrive.
  Loader::SubscribeLoadCompleted([&] { ++late; });
  Engine::EngineLoop::Get().RunFrames(10);
  EXPECT_EQ(early, 1);
  EXPECT_EQ(removed, 0);
  EXPECT_EQ(late, 0);
}

TEST_F(LoaderTest, UnknownDownloadNameGivesNone) {
  Loader::AddDownload("Known", "http://127.0.0.1:1/x");
  // An unknown name gives no value at all, unlike the known name below, whose value is present but
  // empty.
  EXPECT_FALSE(Loader::GetDownloadedText("Unknown", false));
  EXPECT_FALSE(Loader::GetDownloadedText("Unknown", true));
  // Not downloaded yet: empty text, and unchanged.
  EXPECT_EQ(Loader::GetDownloadedText("Known", false), "");
  EXPECT_FALSE(Loader::GetDownloadedText("Known", true));
}

TEST_F(LoaderTest, AppBootLoadsTheBootSceneAndRunsTheSequence) {
  // This case boots through AppBoot, not the fixture's Boot, so it registers the component types
  // and the hooks itself. They have to be known before the scene that uses them is loaded.
  Engine::RegisterUiComponents();
  Lumora::RegisterFrameComponents();
  // The boot scene carries the loader.
  Engine::ComponentRegistry::Register<Loader>("Loader");
  Lumora::RegisterFrameStartupHooks();
  Loader::RegisterStartupHooks();
  Lumora::GameManager::ResetAll();
  Engine::AssetStore::SetRoot(std::string(ZEL_SOURCE_DIR) + "/assets");
  std::vector<std::string> calls;
  Loader::AddPostloadAction(50, [&] { return Record(&calls, "post50", 0); });
  ASSERT_TRUE(Lumora::AppBoot::Boot());
  EXPECT_NE(Engine::SceneObject::Find("GameManager"), nullptr);
  EXPECT_TRUE(Lumora::GameManager::Canvas);
  EXPECT_TRUE(Lumora::Online::Timer::instance);
  EXPECT_NE(Engine::SceneObject::Find("Loader"), nullptr);
  // The sequence begins before the loader's first frame, not during the boot call.
  EXPECT_TRUE(calls.empty());
  // The list was still empty after the boot call, so the step has to run within these frames.
  EXPECT_TRUE(Engine::EngineLoop::Get().RunUntil(
      [] { return Loader::CurrentState() == Loader::State::Completed; }, 100));
  EXPECT_EQ(calls, std::vector<std::string>{"post50"});
  EXPECT_FALSE(Lumora::AppBoot::Boot("NoSuchScene"));
  // TearDown does not touch the game manager or the asset root, so they are put back here for the
  // cases that follow.
  Lumora::GameManager::ResetAll();
  Engine::AssetStore::SetRoot({});
}
