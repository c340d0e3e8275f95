/*
 * Runs the loader's start-up downloads against a local HTTP server and checks which text it hands
 * out, what it remembers between runs, and how long a bad server can hold it up. Each case
 * registers its downloads first, then fires the start-up hooks and alternates network polling with
 * engine frames until the loader reports Completed. A post-load action stamps the time at which
 * the sequence got past the downloads. The data folder survives Fresh, which lets one test play
 * several runs of the program.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>

#include "engine/core/EngineLoop.h"
#include "engine/core/RunOptions.h"
#include "engine/core/Time.h"
#include "engine/device/Application.h"
#include "engine/device/KeyValueStore.h"
#include "engine/net/HttpClient.h"
#include "frame/Http.h"
#include "frame/HttpConfig.h"
#include "frame/StartupHooks.h"
#include "services/loader/Loader.h"
#include "services/loader/LoaderFingerprints.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TestContext.h"

using Infrastructure::Loader;

namespace {
// Stores the time at which the loader runs this action. The pointer must stay valid until then;
// here it points at a fixture member.
Engine::Task<bool> Mark(double* at) {
  *at = Engine::Time::RealtimeSinceStartup();
  co_return true;
}

class LoaderDownloadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name make the folder unique, so test processes running side by side
    // don't share stored settings.
    dataDir = std::filesystem::temp_directory_path() /
              ("zel-loader-dl-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dataDir);
    // Set before Fresh, since the context is created there with dataFolder = false and relies on
    // this folder.
    Engine::RunOptions::Current().dataDir = dataDir.string();
    Fresh();
  }
  void TearDown() override {
    // The context is torn down while its folder still exists; only then are the path and the files
    // removed.
    context_.reset();
    Engine::RunOptions::Current().dataDir.clear();
    std::filesystem::remove_all(dataDir);
  }
  // A new process: empty registries, a fresh world; the data folder stays.
  void Fresh() {
    // emplace destroys the previous context before it builds the next one. The post-load action is
    // added again below because the new process starts with empty registries.
    context_.emplace(TestSupport::TestContext::Options{.dataFolder = false});
    postloadAt = -1;
    Loader::AddPostloadAction(10, [this] { return Mark(&postloadAt); });
  }
  // Downloads have to be registered before this call. Returns false if the loader isn't done
  // within 20 seconds on the steady clock, a limit that holds even if engine time stands still.
  bool Boot() {
    Loader::RegisterStartupHooks();
    for (auto p : {Lumora::StartupHooks::Phase::BeforeSplashScreen,
                   Lumora::StartupHooks::Phase::BeforeSceneLoad,
                   Lumora::StartupHooks::Phase::AfterSceneLoad})
      Lumora::StartupHooks::Run(p);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (Loader::CurrentState() != Loader::State::Completed &&
           std::chrono::steady_clock::now() < deadline) {
      // Polled ahead of the frame, so a reply that has arrived can be used by the loader in that
      // same frame.
      Engine::HttpClient::Main().Poll(pollMilliseconds);
      Engine::EngineLoop::Get().RunFrame();
    }
    return Loader::CurrentState() == Loader::State::Completed;
  }

  TestSupport::LocalHttpServer server;
  std::filesystem::path dataDir;
  // Real time each frame may wait for a reply; a test whose server never answers needs none.
  int pollMilliseconds = 5;
  // Stays at -1 until the post-load action has run.
  double postloadAt = -1;

 private:
  std::optional<TestSupport::TestContext> context_;
};
}  // namespace

TEST_F(LoaderDownloadTest, ChangedOnlyWhenTheTextDiffersFromThePreviousRun) {
  struct Run {
    std::string text;
    bool changed;
  };
  // Traced over the four runs: the first text has nothing to compare with and counts as changed,
  // its repeat doesn't, the new text does, and its repeat again doesn't.
  for (const Run& run : {Run{"{\"v\":1}", true}, Run{"{\"v\":1}", false}, Run{"{\"v\":2}", true},
                         Run{"{\"v\":2}", false}}) {
    Fresh();
    server.SetText("config", run.text);
    Loader::AddDownload("Zel.Config.Data", server.Url("/text/config"));
    Loader::AddDownload("ZelCroosAd", server.Url("/text/cross"));  // 404
    ASSERT_TRUE(Boot());
    EXPECT_EQ(Loader::GetDownloadedText("Zel.Config.Data", false), run.text);
    // With true, the text comes back only if it differs from the previous run; otherwise the
    // result is nullopt, which is distinct from the empty string that a failed download gives with
    // false.
    EXPECT_EQ(Loader::GetDownloadedText("Zel.Config.Data", true),
              run.changed ? std::optional<std::string>(run.text) : std::nullopt)
        << run.text;
    EXPECT_EQ(Loader::GetDownloadedText("ZelCroosAd", false), "");
    EXPECT_FALSE(Loader::GetDownloadedText("ZelCroosAd", true));
  }
  // What persists between runs is a fingerprint of the text under a key ending in the download's
  // name. The download that failed leaves no key, so an error is never taken for a previous text.
  EXPECT_EQ(Engine::KeyValueStore::Main().GetString("Zelvani.Loader.Request.Zel.Config.Data"),
            Infrastructure::LoaderFingerprints::Compute("{\"v\":2}"));
  EXPECT_FALSE(Engine::KeyValueStore::Main().HasKey("Zelvani.Loader.Request.ZelCroosAd"));
}

TEST_F(LoaderDownloadTest, ASilentServerHoldsTheSequenceFiveSeconds) {
  pollMilliseconds = 0;
  Loader::AddDownload("Zel.Config.Data", server.Url("/silent"));
  Loader::AddDownload("ZelCroosAd", server.Url("/silent"));
  const double start = Engine::Time::RealtimeSinceStartup();
  ASSERT_TRUE(Boot());
  // Both downloads share one wait: if they were waited for in turn, the stamp would come after
  // twice kDownloadWaitSeconds and break the upper bound below.
  EXPECT_GE(postloadAt - start, Loader::kDownloadWaitSeconds);
  EXPECT_LT(postloadAt - start, Loader::kDownloadWaitSeconds + 0.3);
  EXPECT_FALSE(Loader::GetDownloadedText("Zel.Config.Data", true));
  EXPECT_EQ(Loader::GetDownloadedText("ZelCroosAd", false), "");
}

TEST_F(LoaderDownloadTest, WithoutNetworkTheDownloadsEndWithinOnePoll) {
  Engine::Application::SetInternetReachability(
      Engine::Application::NetworkReachability::NotReachable);
  Loader::AddDownload("Zel.Config.Data", server.Url("/ok"));
  const double start = Engine::Time::RealtimeSinceStartup();
  ASSERT_TRUE(Boot());
  EXPECT_LT(postloadAt - start, 0.2);
  // The server would be there to answer, so zero hits shows that the loader didn't even send the
  // request.
  EXPECT_EQ(server.Hits("/ok"), 0);
  EXPECT_EQ(Loader::GetDownloadedText("Zel.Config.Data", false), "");
}

// Frames paced as the fast headless game paces them: the downloads close within the HTTP
// service's wall-clock bound whatever the server does, and the virtual clock runs free again.
TEST_F(LoaderDownloadTest, MisbehavingServersCostAtMostTheTransferBound) {
  pollMilliseconds = 0;
  // HttpConfig is one shared instance, so its values are copied here and put back at the end for
  // the tests that follow.
  Lumora::HttpConfig saved = Lumora::HttpConfig::Instance();
  // One second and 1 MiB (1 << 20 = 1048576 bytes) keep each mode short while still bounding both
  // slow and oversized replies.
  Lumora::HttpConfig::Instance().textTimeoutSeconds = 1;
  Lumora::HttpConfig::Instance().maxTextBytes = size_t{1} << 20;
  for (const char* mode : {"/silent", "/endless", "/huge", "/drip"}) {
    Fresh();
    Loader::AddDownload("Zel.Config.Data", server.Url(std::string(mode) + "/zel/1/config.txt"));
    Loader::AddDownload("ZelCroosAd", server.Url(std::string(mode) + "/ads/cross.txt"));
    const auto start = std::chrono::steady_clock::now();
    Loader::RegisterStartupHooks();
    for (auto p : {Lumora::StartupHooks::Phase::BeforeSplashScreen,
                   Lumora::StartupHooks::Phase::BeforeSceneLoad,
                   Lumora::StartupHooks::Phase::AfterSceneLoad})
      Lumora::StartupHooks::Run(p);
    while (Loader::CurrentState() != Loader::State::Completed &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(20)) {
      // Boot isn't used here because it calls Poll; this loop needs the pacing of virtual frames
      // instead.
      Engine::HttpClient::Main().PaceVirtualFrame();
      Engine::EngineLoop::Get().RunFrame();
    }
    ASSERT_EQ(Loader::CurrentState(), Loader::State::Completed) << mode;
    // The loader's own wait is on game time and may end first on a busy machine; the transfer
    // it stopped waiting for still closes at its wall-clock bound.
    while (Engine::HttpClient::Main().ActiveCount() > 0 &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(20))
      Engine::HttpClient::Main().Poll(5);
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Checked on its own because the loop above can also end by running into its 20-second limit.
    EXPECT_EQ(Engine::HttpClient::Main().ActiveCount(), 0u) << mode;
    // The one-second timeout plus one second of slack, measured from before the hooks and covering
    // both transfers.
    EXPECT_LT(wall, 1 + 1.0) << mode;
    EXPECT_EQ(Loader::GetDownloadedText("Zel.Config.Data", false), "") << mode;
  }
  Lumora::HttpConfig::Instance() = saved;
}
