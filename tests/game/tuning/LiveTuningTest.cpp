#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "engine/assets/AssetStore.h"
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
#include "services/config/Config.h"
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
    root = fs::temp_directory_path() /
           ("zel-tuning-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root / "data");
    fs::create_directories(root / "www");
    context_.emplace(TestSupport::TestContext::Options{.dataFolder = false});
    Engine::RunOptions::Current().dataDir = (root / "data").string();
    logId = Engine::Log::AddCallback(
        [this](Engine::LogLevel, const std::string& m, const std::string&) { log += m + "\n"; });
  }
  void TearDown() override {
    Engine::Log::RemoveCallback(logId);
    LiveTuning::SetRunning(false);
    Lumora::GameManager::CurrentState = nullptr;
    server.Stop();
    if (serving.joinable()) serving.join();
    context_.reset();
    // The tuned configuration must not stand for the shipped one in the next case.
    Engine::AssetStore::Clear();
    Engine::RunOptions::Current().dataDir.clear();
    std::filesystem::remove_all(root);
  }
  // The configuration text as the server would serve it, with one value changed.
  std::string ConfigWithWalkingSpeed(float speed) {
    Zel::Model::DynamicModel model = Zel::Config::DynamicData();
    model.gameplay.character.movement.walkingSpeed = speed;
    return Engine::Json::Write(model);
  }
  void Serve() {
    std::string error;
    ASSERT_GT(server.Bind(0, (root / "www").string(), error), 0) << error;
    serving = std::thread([this] { server.Listen(); });
    while (!server.Running()) std::this_thread::yield();
    Zel::Config::Instance().serverUrls.config = server.Address();
    // The configuration's path on the server, as the game asks for it.
    std::string url = Zel::Config::ConfigUrl();
    url = url.substr(server.Address().size());
    configFile = root / "www" / url.substr(0, url.find('?'));
    std::filesystem::create_directories(configFile.parent_path());
  }
  void Publish(const std::string& text) { std::ofstream(configFile) << text; }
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
  ASSERT_TRUE(RunUntil([&] {
    return Zel::Config::Gameplay().character.movement.walkingSpeed == shipped + 12.5f;
  })) << log;
  EXPECT_NE(log.find("[Tuning] Applied 1 change(s)"), std::string::npos) << log;
  EXPECT_NE(log.find("gameplay.character.movement.walkingSpeed"), std::string::npos) << log;
}

TEST_F(LiveTuningTest, ARaceInProgressKeepsItsValuesUntilItEnds) {
  LiveTuning::SetRunning(true);
  Engine::SceneObject* race = Engine::SceneObject::Create("State_Playing");
  Lumora::GameManager::CurrentState = race->AddComponent<Lumora::GameState>();
  const float shipped = Zel::Config::Gameplay().character.movement.walkingSpeed;

  auto changes = LiveTuning::Instance()->Offer(ConfigWithWalkingSpeed(shipped + 1));
  EXPECT_EQ(changes.size(), 1u);
  Engine::EngineLoop::Get().RunFrames(3);
  EXPECT_EQ(Zel::Config::Gameplay().character.movement.walkingSpeed, shipped);

  Lumora::GameManager::CurrentState = nullptr;  // back on a menu
  Engine::EngineLoop::Get().RunFrames(1);
  EXPECT_EQ(Zel::Config::Gameplay().character.movement.walkingSpeed, shipped + 1);

  EXPECT_TRUE(LiveTuning::Instance()->Offer("{ not json").empty());
  EXPECT_TRUE(LiveTuning::Instance()->Offer(ConfigWithWalkingSpeed(shipped + 1)).empty())
      << "an unchanged configuration is not applied again";
}

}  // namespace
