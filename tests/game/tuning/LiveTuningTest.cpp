/*
 * Follows an edited configuration from a server's folder into a running game. Two pure helpers are
 * checked first, the list of changed leaves and the stamp address; the fixture then runs a real
 * GameServer on its own thread over a temporary folder, while the test thread turns the HTTP
 * client and the engine loop by hand. A test writes a file, the running LiveTuning notices it, and
 * the values in Config or in the services change during a later frame. The collected log tells the
 * test when a step has happened. Serve must come before Publish and StartPhoneOnServer, which need
 * its address and file path.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "engine/assets/AssetStore.h"
#include "engine/bridge/Bridge.h"
#include "engine/core/EngineLoop.h"
#include "engine/core/Log.h"
#include "engine/core/RunOptions.h"
#include "engine/core/SceneObject.h"
#include "engine/device/KeyValueStore.h"
#include "engine/net/HttpClient.h"
#include "engine/reflect/Json.h"
#include "frame/GameManager.h"
#include "frame/GameState.h"
#include "game/data/Config.h"
#include "game/tuning/LiveTuning.h"
#include "platform/loading/LoadingStartup.h"
#include "platform/loading/Popup_Internet.h"
#include "platform/morvel/Analytics.h"
#include "platform/morvel/OvaMorvel.h"
#include "services/ad/Ad.h"
#include "services/analytics/Analytics.h"
#include "services/config/Config.h"
#include "services/loader/Loader.h"
#include "sim/Phone.h"
#include "sim/morvel/MorvelSdk.h"
#include "tests/support/ScriptedAds.h"
#include "tools/zel-server/GameServer.h"
#include "tests/support/TestContext.h"

using Zel::LiveTuning;

namespace {

TEST(LiveTuningDifferences, NamesEveryChangedLeaf) {
  struct Case {
    const char* before;
    const char* after;
    std::vector<std::string> changes;
  };
  // Nested objects are followed down to the leaf, which is named by its dotted path, while an
  // array counts as one leaf and is printed whole. A key found on one side alone shows "(none)"
  // for the other, and strings keep their JSON quotes, so removing b with the value x reads b: "x"
  // -> (none).
  const Case cases[] = {
      {R"({"a":{"b":1,"c":2}})", R"({"a":{"b":1,"c":2}})", {}},
      {R"({"a":{"b":1,"c":2}})", R"({"a":{"b":1,"c":3}})", {"a.c: 2 -> 3"}},
      {R"({"prizes":[40,30]})", R"({"prizes":[40,20]})", {"prizes: [40,30] -> [40,20]"}},
      {R"({"a":1})", R"({"a":1,"b":true})", {"b: (none) -> true"}},
      {R"({"a":1,"b":"x"})", R"({"a":1})", {"b: \"x\" -> (none)"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(
        LiveTuning::Differences(nlohmann::json::parse(c.before), nlohmann::json::parse(c.after)),
        c.changes)
        << c.before << " vs " << c.after;
}

// The stamp sits at the root of the host, whatever path the configuration has: /zel/base/ is
// dropped and a port is kept. The result is the same with or without a closing slash, and text
// that is no address gives an empty string.
TEST(LiveTuningStampUrl, KeepsSchemeHostAndPort) {
  EXPECT_EQ(LiveTuning::StampUrl("http://127.0.0.1:8642/"), "http://127.0.0.1:8642/_stamp");
  EXPECT_EQ(LiveTuning::StampUrl("https://games.example/zel/base/"),
            "https://games.example/_stamp");
  EXPECT_EQ(LiveTuning::StampUrl("http://host:1"), "http://host:1/_stamp");
  EXPECT_EQ(LiveTuning::StampUrl("not an address"), "");
}

class LiveTuningTest : public ::testing::Test {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    // The process id and the test's name keep cases that run side by side out of each other's
    // folders.
    root = fs::temp_directory_path() /
           ("zel-tuning-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root / "data");
    fs::create_directories(root / "www");
    // The context is told to make no data folder, because the next line points the run options at
    // the one under root.
    context_.emplace(TestSupport::TestContext::Options{.dataFolder = false});
    Engine::RunOptions::Current().dataDir = (root / "data").string();
    logId = Engine::Log::AddCallback(
        [this](Engine::LogLevel, const std::string& m, const std::string&) { log += m + "\n"; });
  }
  // The order matters. The log callback goes first, since it captures this fixture; tuning stops
  // before the services it reads are taken down; and the folder is deleted last, after the server
  // that serves from it has stopped.
  void TearDown() override {
    Engine::Log::RemoveCallback(logId);
    LiveTuning::SetRunning(false);
    Zel::LoadingStartup::Uninstall();
    Infrastructure::Ad::Uninstall();
    Infrastructure::Analytics::Uninstall();
    Infrastructure::Loader::Reset();
    Morvel::OvaMorvel::Uninstall();
    Engine::Bridge::Clear();
    Lumora::GameManager::CurrentState = nullptr;
    server.Stop();
    // Stop has to come before the join, because the thread sits in Listen until then. Cases that
    // never called Serve have no thread to join, and destroying a thread that is still joinable
    // would end the process.
    if (serving.joinable()) serving.join();
    context_.reset();
    // The tuned configuration must not stand for the shipped one in the next case.
    Engine::AssetStore::Clear();
    Engine::RunOptions::Current().dataDir.clear();
    std::filesystem::remove_all(root);
  }
  // The configuration text as the server would serve it, with one value changed.
  std::string ConfigWithWalkingSpeed(float speed) {
    // Starts from the configuration in force, so walkingSpeed is the one leaf that can differ.
    // Passing the value already in force therefore yields a text without any change.
    Zel::Model::DynamicModel model = Zel::Config::DynamicData();
    model.gameplay.character.movement.walkingSpeed = speed;
    return Engine::Json::Write(model);
  }
  void Serve() {
    std::string error;
    // Port 0 lets the system pick a free one. Binding happens on the test thread, so a failure is
    // reported here and the address is known before the server starts to listen.
    ASSERT_GT(server.Bind(0, (root / "www").string(), error), 0) << error;
    serving = std::thread([this] { server.Listen(); });
    while (!server.Running()) std::this_thread::yield();
    // Must be set before ConfigUrl is asked, so that the returned URL begins with this server's
    // address and can be cut by its length below.
    Zel::Config::Instance().serverUrls.config = server.Address();
    // The configuration's path on the server, as the game asks for it.
    std::string url = Zel::Config::ConfigUrl();
    url = url.substr(server.Address().size());
    configFile = root / "www" / url.substr(0, url.find('?'));
    std::filesystem::create_directories(configFile.parent_path());
  }
  // The temporary stream closes at the end of the statement, so the whole text is in the file when
  // this returns.
  void Publish(const std::string& text) { std::ofstream(configFile) << text; }
  // The stand-in SDK fetching its values from the server, and the start's fetch done.
  void StartPhoneOnServer(const nlohmann::json& values) {
    // The file has to be there before the SDK starts, because its first fetch reads it.
    PublishRemote(values);
    Engine::Bridge::SetDataFolder((root / "data").string());
    Sim::SimSettings s;
    s.remoteConfig.url = server.Address() + "remote-config.json";
    Sim::Phone::Install(s);
    Morvel::OvaMorvel::Initialize();
    Infrastructure::Analytics::Initialize(std::make_shared<Morvel::Analytics>());
    Infrastructure::Analytics::WaitAndFetchRemoteConfig(0);
    ASSERT_TRUE(RunUntil([] { return Infrastructure::Analytics::RemoteConfigReceived(); }));
  }
  void PublishRemote(const nlohmann::json& values) {
    std::ofstream(root / "www" / "remote-config.json") << values.dump();
  }
  int RemoteFetches() { return Sim::MorvelSdk::Get().RemoteConfig().Fetches(); }
  // Turns the network and the frames until the condition holds or 20 seconds of real time have
  // passed. It returns false on a timeout, so callers assert the result and print the log.
  bool RunUntil(const std::function<bool()>& done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      Engine::HttpClient::Main().Poll(5);
      Engine::EngineLoop::Get().RunFrame();
    }
    return done();
  }

  std::filesystem::path root;
  std::filesystem::path configFile;
  ZelServer::GameServer server;
  std::thread serving;
  uint64_t logId = 0;
  std::string log;

 private:
  std::optional<TestSupport::TestContext> context_;
};

TEST_F(LiveTuningTest, AChangedFileOnTheServerIsAppliedAndLogged) {
  Serve();
  const float shipped = Zel::Config::Gameplay().character.movement.walkingSpeed;
  // The starting file holds the shipped value, so the edit below is the only difference there is
  // to apply.
  Publish(ConfigWithWalkingSpeed(shipped));
  LiveTuning::pollSeconds = 0.02;
  LiveTuning::SetRunning(true);
  ASSERT_NE(LiveTuning::Instance(), nullptr);
  // The first answer only learns where the folder stands.
  ASSERT_TRUE(RunUntil([&] { return log.find("Bytes from GET") != std::string::npos; })) << log;
  Engine::EngineLoop::Get().RunFrames(5);
  EXPECT_EQ(Zel::Config::Gameplay().character.movement.walkingSpeed, shipped);

  // Another size, so the stamp differs even within the file system's time resolution.
  Publish(ConfigWithWalkingSpeed(shipped + 12.5f) + "\n");
  // The exact comparison relies on the float surviving its way through JSON text unchanged.
  ASSERT_TRUE(RunUntil([&] {
    return Zel::Config::Gameplay().character.movement.walkingSpeed == shipped + 12.5f;
  })) << log;
  EXPECT_NE(log.find("[Tuning] Applied 1 change(s)"), std::string::npos) << log;
  EXPECT_NE(log.find("gameplay.character.movement.walkingSpeed"), std::string::npos) << log;
}

// Needs no server: Offer takes the configuration text directly. A current state on an object named
// State_Playing stands for the race.
TEST_F(LiveTuningTest, ARaceInProgressKeepsItsValuesUntilItEnds) {
  LiveTuning::SetRunning(true);
  Engine::SceneObject* race = Engine::SceneObject::Create("State_Playing");
  Lumora::GameManager::CurrentState = race->AddComponent<Lumora::GameState>();
  const float shipped = Zel::Config::Gameplay().character.movement.walkingSpeed;

  // Offer reports the change at once, although the value itself waits until the race state is
  // gone.
  auto changes = LiveTuning::Instance()->Offer(ConfigWithWalkingSpeed(shipped + 1));
  EXPECT_EQ(changes.size(), 1u);
  Engine::EngineLoop::Get().RunFrames(3);
  EXPECT_EQ(Zel::Config::Gameplay().character.movement.walkingSpeed, shipped);

  Lumora::GameManager::CurrentState = nullptr;  // back on a menu
  Engine::EngineLoop::Get().RunFrames(1);
  EXPECT_EQ(Zel::Config::Gameplay().character.movement.walkingSpeed, shipped + 1);

  // Text that cannot be parsed counts as no change, and the values in force stay.
  EXPECT_TRUE(LiveTuning::Instance()->Offer("{ not json").empty());
  EXPECT_TRUE(LiveTuning::Instance()->Offer(ConfigWithWalkingSpeed(shipped + 1)).empty())
      << "an unchanged configuration is not applied again";
}

TEST_F(LiveTuningTest, AChangedRemoteValueIsFetchedAgainAndReadAfterTheRace) {
  Serve();
  Publish(ConfigWithWalkingSpeed(Zel::Config::Gameplay().character.movement.walkingSpeed));
  StartPhoneOnServer({{"internet_popup_level", "3"}, {"ad_interstitial_minlevel", "4"}});
  // Two of the services that copy remote values at the end of the start, as they do then.
  Infrastructure::Ad::Initialize(std::make_shared<TestSupport::ScriptedAds>());
  Zel::LoadingStartup::InstallConnectivity();
  Zel::LoadingStartup::ReadRemoteMinLevel();
  Infrastructure::Ad::ApplyRemoteConfig();
  // Both starting values are confirmed here, since the later checks look for the steps 3 -> 12 and
  // 4 -> 9.
  ASSERT_EQ(Zel::Popup_Internet::MinLevel(), 3);
  ASSERT_EQ(Infrastructure::Config::AdPlaces().interstitialMinLevel, 4);

  LiveTuning::pollSeconds = 0.02;
  LiveTuning::SetRunning(true);
  ASSERT_TRUE(RunUntil([&] { return log.find("Bytes from GET") != std::string::npos; })) << log;
  Engine::SceneObject* race = Engine::SceneObject::Create("State_Playing");
  Lumora::GameManager::CurrentState = race->AddComponent<Lumora::GameState>();

  // Counted before the new values are published, so that a fetch finishing right afterwards is
  // still seen as a new one.
  const int fetches = RemoteFetches();
  PublishRemote({{"internet_popup_level", "12"}, {"ad_interstitial_minlevel", "4"}});
  ASSERT_TRUE(RunUntil([&] {
    // A higher count alone could mean a fetch that is still under way; the values have arrived
    // only when none is in flight.
    return RemoteFetches() > fetches && !Sim::MorvelSdk::Get().RemoteConfig().FetchInFlight();
  })) << log;
  Engine::EngineLoop::Get().RunFrames(5);
  EXPECT_EQ(Zel::Popup_Internet::MinLevel(), 3) << "the race in progress keeps its values";

  Lumora::GameManager::CurrentState = nullptr;
  ASSERT_TRUE(RunUntil([] { return Zel::Popup_Internet::MinLevel() == 12; })) << log;
  // One change, because the ad level was published again as 4. The log names the field that took
  // the value, not the remote key.
  EXPECT_NE(log.find("[Tuning] Applied 1 remote change(s)\n  internetPopupLevel: 3 -> 12"),
            std::string::npos)
      << log;

  // A fallback key behind the ad service's record, and a server that stops answering: the values
  // in force stay.
  PublishRemote({{"internet_popup_level", "12"}, {"ad_interstitial_minlevel", "9"}});
  ASSERT_TRUE(RunUntil([] { return Infrastructure::Config::AdPlaces().interstitialMinLevel == 9; }))
      << log;
  EXPECT_NE(log.find("services.adPlaces.interstitialMinLevel: 4 -> 9"), std::string::npos) << log;
  // With the file gone the next fetch fails, and the log line below is the sign that it was tried.
  std::filesystem::remove(root / "www" / "remote-config.json");
  ASSERT_TRUE(RunUntil([&] {
    return log.find("[Tuning] The remote configuration could not be fetched again") !=
           std::string::npos;
  })) << log;
  EXPECT_EQ(Zel::Popup_Internet::MinLevel(), 12);
  EXPECT_EQ(Infrastructure::Config::AdPlaces().interstitialMinLevel, 9);
}

}  // namespace
