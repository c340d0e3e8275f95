/*
 * Checks how configuration objects load from JSON assets and how they store data under their own
 * name and version. The fixture writes small assets into a temporary folder, points the engine
 * there and drops the cached instances, so the first Instance() call of a test reads these files.
 * Two classes both called Config show that asset, instance and stored record are kept apart.
 */
#include <filesystem>
#include <fstream>

#include "frame/StaticConfig.h"
#include "tests/frame/FrameTestSupport.h"

using namespace Lumora;

namespace {
// Two configuration classes of the same short name, as the services and the game have.
namespace Services {
// Carries nothing but the asset name. Services::Config passes it as second template parameter,
// while Game::Config leaves that out and names its asset itself.
struct InfrastructureConfig {
  static constexpr const char* kAssetName = "InfrastructureConfig";
};
struct Config : StaticConfig<Config, InfrastructureConfig> {
  std::string owner = "none";
  int initialised = 0;
  // Counts the calls, so a test can tell one load from two.
  void OnInitialize() override { ++initialised; }
  ZEL_RECORD(Config, owner)
};
}  // namespace Services
namespace Game {
struct Config : StaticConfig<Config> {
  static constexpr const char* kAssetName = "Config";
  std::string owner = "none";
  ZEL_RECORD(Config, owner)
};
}  // namespace Game

struct Data {
  int gems = 0;
  std::string text;
  ZEL_RECORD(Data, gems, text)
  bool operator==(const Data&) const = default;
};

class StaticConfigTest : public FrameTest::Fixture {
 protected:
  void SetUp() override {
    FrameTest::Fixture::SetUp();
    assets = dataDir / "assets";
    std::filesystem::create_directories(assets / "Configs");
    Write("Core", R"({"securityOptions":{"cryptokey":"test key","salt":"test salt"}})");
    Write("InfrastructureConfig", R"({"owner":"services","version":2})");
    Write("Config", R"({"owner":"game","version":3})");
    Engine::RunOptions::Current().assetsDir = assets.string();
    // Each class keeps its loaded instance in a static pointer; without the reset a test would see
    // the object of the one before.
    Services::Config::instance.reset();
    Game::Config::instance.reset();
  }
  void TearDown() override {
    Engine::RunOptions::Current().assetsDir.clear();
    Engine::AssetStore::Clear();
    Services::Config::instance.reset();
    Game::Config::instance.reset();
    FrameTest::Fixture::TearDown();
  }
  void Write(const std::string& name, const std::string& json) {
    std::ofstream(assets / "Configs" / (name + ".json")) << json;
    // Drops what the store has already loaded, so the next load sees the file just written.
    Engine::AssetStore::Clear();
  }
  std::filesystem::path assets;
};
}  // namespace

TEST_F(StaticConfigTest, InstanceLoadsTheAssetNamedByTheSecondParameterOnce) {
  Services::Config& services = Services::Config::Instance();
  EXPECT_EQ(services.owner, "services");
  EXPECT_EQ(services.name, "InfrastructureConfig");
  EXPECT_EQ(services.version, 2);
  EXPECT_EQ(services.initialised, 1);
  // The second call returns the same object and does not run OnInitialize again.
  EXPECT_EQ(&Services::Config::Instance(), &services);
  EXPECT_EQ(services.initialised, 1);
  EXPECT_EQ(Game::Config::Instance().owner, "game");
}

TEST_F(StaticConfigTest, DataRoundTripsUnderNameAndVersion) {
  Data d{12, "downloaded"};
  Game::Config::SaveData(d);
  // The key is the asset name followed by the version: "Config" and 3 give "Config3".
  EXPECT_EQ(Game::Config::StorageKey(), "Config3");
  EXPECT_TRUE(std::filesystem::exists(dataDir / StorageEx::FileNameOf("Config3")));
  EXPECT_EQ(Game::Config::LoadData(Data{}), d);
  // Another asset of the same data type keeps its own record.
  EXPECT_EQ(Services::Config::LoadData(Data{1, "default"}), (Data{1, "default"}));

  // A new data version reads nothing of the old one.
  Game::Config::Instance().version = 4;
  EXPECT_EQ(Game::Config::LoadData(Data{0, "fresh"}), (Data{0, "fresh"}));
}

TEST_F(StaticConfigTest, MissingOrBadAssetKeepsDefaultsAndLogs) {
  std::filesystem::remove(assets / "Configs" / "Config.json");
  Engine::AssetStore::Clear();
  // Instance() still returns a usable object when the asset is gone; its members keep their
  // initial values.
  EXPECT_EQ(Game::Config::Instance().owner, "none");
  EXPECT_TRUE(LoggedError("Configuration asset not found: Configs/Config"));
  // A number where a string belongs makes the asset invalid. This must come before the first
  // Services::Config::Instance() call, since a loaded instance is not read again.
  Write("InfrastructureConfig", R"({"owner": 5})");
  EXPECT_EQ(Services::Config::Instance().owner, "none");
  EXPECT_TRUE(LoggedError("Configuration asset Configs/InfrastructureConfig is not valid"));
}
