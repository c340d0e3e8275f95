/*
 * Checks the game's configuration and player profile across simulated restarts, along with the
 * cross-promotion and ad helpers built on them. Each test works on its own temporary data and
 * asset folders; NewProcess drops what is in memory and leaves the folders, so a value seen
 * afterwards has come from disk. Configuration is taken from the asset, then the stored copy, then
 * a download, which Start feeds to the loader as plain text. Boot goes further and runs every
 * startup hook before the loader, as a real launch does.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <tuple>

#include "engine/assets/AssetStore.h"
#include "engine/core/EngineLoop.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessReset.h"
#include "engine/core/RunOptions.h"
#include "engine/device/KeyValueStore.h"
#include "engine/reflect/Json.h"
#include "frame/Core.h"
#include "frame/StartupHooks.h"
#include "game/data/Ad.h"
#include "game/data/Config.h"
#include "game/data/DataStartup.h"
#include "game/data/Profile.h"
#include "game/data/info/PlayInfo.h"
#include "platform/crosspromo/CrossAdsHost.h"
#include "services/analytics/Analytics.h"
#include "services/config/Config.h"
#include "services/loader/Loader.h"
#include "services/ServicesStartup.h"
#include "services/profile/ProfileSteps.h"

using namespace Zel;

namespace {
// A fresh process on a temporary data folder; assets are copied so a test may change them.
class GameDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    root = fs::temp_directory_path() /
           ("zel-data-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The name is built from the process id and the test, so a folder left by an earlier run with
    // the same id could still be here.
    fs::remove_all(root);
    fs::create_directories(root / "data");
    fs::create_directories(root / "assets/Configs");
    const fs::path shipped = fs::path(ZEL_SOURCE_DIR) / "assets/Configs";
    for (const char* f : {"Core.json", "Config.json", "InfrastructureConfig.json"})
      fs::copy_file(shipped / f, root / "assets/Configs" / f);
    // Both folders are set before the reset below, so everything loaded from then on reads the
    // temporary copies.
    Engine::RunOptions::Current().dataDir = (root / "data").string();
    Engine::RunOptions::Current().assetsDir = (root / "assets").string();
    NewProcess();
  }
  void TearDown() override {
    // The reset comes before the folders are deleted and before the asset path is cleared, so it
    // still runs against this test's own files.
    NewProcess();
    Engine::RunOptions::Current().assetsDir.clear();
    std::filesystem::remove_all(root);
  }
  // Everything in memory is forgotten; the data and asset folders stay.
  void NewProcess() {
    Engine::ProcessReset::Process();
    // The asset copy is edited between starts.
    Engine::AssetStore::Clear();
  }
  // Edits the shipped asset copy.
  void EditAsset(const std::function<void(nlohmann::json&)>& edit) {
    // An edit counts only for a configuration that has not been read yet: call this before the
    // first use of Config, or call NewProcess afterwards.
    const auto path = root / "assets/Configs/Config.json";
    nlohmann::json j = nlohmann::json::parse(std::ifstream(path));
    edit(j);
    // The temporary stream closes at the end of this statement, so the file is complete when the
    // function returns.
    std::ofstream(path) << j.dump(2);
  }
  // Runs the loader with the given text as the configuration download.
  void Start(std::optional<std::string> download) {
    // The fetcher keeps its own copy of the text, ignores the address it is asked for and answers
    // at once, within the call. An empty optional stands for a failed download.
    Infrastructure::Loader::SetTextFetcher(
        [download](const std::string&, std::function<void(std::optional<std::string>)> answer) {
          answer(download);
        });
    Config::OnStartup();
    Infrastructure::Loader::OnRuntimeInitialize();
    // The limit keeps a loader that never completes from hanging the test. Nothing is reported
    // here, so the caller's checks have to notice it.
    Engine::EngineLoop::Get().RunUntil(
        [] {
          return Infrastructure::Loader::CurrentState() == Infrastructure::Loader::State::Completed;
        },
        60 * 10);
  }
  std::filesystem::path root;
};
}  // namespace

TEST_F(GameDataTest, ShippedConfigurationCarriesDesignerValues) {
  const auto& d = Config::Difficulty();
  EXPECT_EQ(d.numberOfLevels, 10);
  EXPECT_FALSE(d.curveAllLevels.Empty());
  EXPECT_FALSE(d.curveEachLevel.Empty());
  EXPECT_NEAR(d.levelLength.Evaluate(1), 5, 0.5);
  EXPECT_NEAR(d.levelLength.Evaluate(30), 12, 0.5);
  // The length may stay level but not drop from one level to the next; the 1e-4 only allows for
  // rounding in the curve.
  for (int level = 1; level < 30; ++level)
    EXPECT_LE(d.levelLength.Evaluate(level), d.levelLength.Evaluate(level + 1) + 1e-4) << level;
  EXPECT_EQ(Config::Rewards().levelEndPrizes, (std::vector<int32_t>{40, 30, 20, 10}));
  EXPECT_FALSE(Config::Shop().prices.empty());
  EXPECT_FALSE(Config::Inventory().neededWinsCount.empty());
  EXPECT_GT(Config::Gameplay().spring.addVelocity.y, 0);
  EXPECT_GT(Config::Gameplay().booster.addVelocity.z, 0);
  EXPECT_GT(Config::Gameplay().character.movement.jump.addVelocity.y, 0);
  EXPECT_GT(Config::StaticData().cameraStates.playing.fov, 0);
  EXPECT_TRUE(Config::StaticData().cameraStates.playing.followPlayer);
  EXPECT_GT(Config::StaticData().metaCamera.zoom, 0);
  // ConfigUrl appends the game name straight after this address, so the slash has to be part of
  // the configured value.
  EXPECT_EQ(Config::ServerUrls().config.back(), '/');
  // The same object, not an equal copy: a change made through either accessor is seen by the
  // other.
  EXPECT_EQ(&Config::AdPlaces(), &Infrastructure::Config::AdPlaces());
}

TEST_F(GameDataTest, ConfigUrlFollowsGameNameAndVersion) {
  const std::string url = Config::ConfigUrl();
  const std::string expected = Config::ServerUrls().config + Lumora::Core::GameName() + "/" +
                               std::to_string(Config::Instance().version) + "/config.txt?";
  // Finding the text at position 0 makes this a test for a prefix. The size check below then asks
  // for something after the question mark.
  EXPECT_EQ(url.rfind(expected, 0), 0u) << url;
  EXPECT_GT(url.size(), expected.size());
}

TEST_F(GameDataTest, TheCrossPromotionWorksOnTheConfigurationsRecord) {
  InstallDataAccessors();
  // Comparing addresses shows that the host edits the configuration's own record, which is why
  // saving through the host keeps the value with the configuration.
  EXPECT_EQ(&CrossAdsHost::Settings(), &Config::AdCross());
  EXPECT_EQ(CrossAdsHost::ListUrl().rfind(Config::ServerUrls().crossAds, 0), 0u);
  CrossAdsHost::Settings().names = "abc";
  CrossAdsHost::Save();
  NewProcess();
  InstallDataAccessors();  // as the game's registration does at every start
  EXPECT_EQ(CrossAdsHost::Settings().names, "abc");
  // The record keeps its members in the stored and downloaded configuration.
  ASSERT_TRUE(Config::Save(R"({"adCross":{"adcross":2,"minLevel":7,"interval":5,"names":"xy"}})"));
  // No new process lies between the save and this read, so Config::Save with a text also puts that
  // text into force at once.
  const CrossAdsSettings& s = CrossAdsHost::Settings();
  EXPECT_EQ(std::tie(s.adcross, s.minLevel, s.interval, s.names),
            std::make_tuple(2, 7, 5, std::string("xy")));
  // Pins the key names and their order as well as the defaults; renaming a member would lose
  // values already stored under the old key.
  EXPECT_EQ(Engine::Json::Write(Model::AdCross{}),
            R"({"adcross":0,"interval":3,"minLevel":4,"names":""})");
  CrossAdsHost::Uninstall();
}

TEST_F(GameDataTest, PrecedenceDefaultsAssetStoredDownload) {
  EditAsset([](nlohmann::json& j) { j["dynamicModel"]["combo"]["count"] = 111; });
  EXPECT_EQ(Config::Combo().count, 111);  // asset over construction default 300
  EXPECT_FLOAT_EQ(Model::Combo{}.increaseSpeed, 50);

  // A download replaces the model and is kept for the next run.
  Start(R"({"combo":{"count":222}})");
  EXPECT_EQ(Config::Combo().count, 222);
  // Records the download omits come back with construction defaults, not the asset's values.
  EXPECT_FLOAT_EQ(Config::Gameplay().character.movement.walkingSpeed, 5);
  // The construction default happens to equal the shipped list, so this holds although the
  // download left the prizes out.
  EXPECT_EQ(Config::Rewards().levelEndPrizes, (std::vector<int32_t>{40, 30, 20, 10}));

  NewProcess();
  EXPECT_EQ(Config::Combo().count, 222);  // the stored copy beats the asset
  // The same text again is not applied: a local change made since then survives.
  Config::Combo().count = 333;
  // Saving without a text stores the current model but leaves the last downloaded text on record,
  // so the Start below still recognises 222 as already applied and 333 stays.
  Config::Save();
  NewProcess();
  Start(R"({"combo":{"count":222}})");
  EXPECT_EQ(Config::Combo().count, 333);
  // No download at all keeps the model too.
  NewProcess();
  Start(std::nullopt);
  EXPECT_EQ(Config::Combo().count, 333);
}

TEST_F(GameDataTest, ABadDownloadChangesNothing) {
  // Ten thousand levels of nesting that are never closed: malformed, and deep enough to strain a
  // parser that recurses.
  const std::string deep = std::string(10000, '{');
  for (const std::string& text :
       {std::string("not json"), std::string("x"), std::string(R"({"combo":{"count":"full"}})"),
        std::string(R"({"rewards":[1,2]})"), deep}) {
    NewProcess();
    // Memory is dropped first and the stored files second, so every text meets the plain asset
    // values and no earlier download to compare with.
    std::filesystem::remove_all(root / "data");
    const int32_t shipped = Config::Combo().count;
    Start(text);
    // Cut to 30 characters so that a failure with the deep text stays readable.
    EXPECT_EQ(Config::Combo().count, shipped) << text.substr(0, 30);
  }
  // "{}" is a whole model of construction defaults.
  NewProcess();
  std::filesystem::remove_all(root / "data");
  Start("{}");
  EXPECT_EQ(Config::Combo().count, 300);
  // The shipped curve is gone as well: an accepted download replaces the whole model and is not
  // merged into it.
  EXPECT_TRUE(Config::Difficulty().levelLength.Empty());
}

TEST_F(GameDataTest, AVersionChangeDropsTheStoredCopy) {
  Start(R"({"combo":{"count":222}})");
  // The version is part of the key, so version 7 would be stored under Config7 and a copy saved
  // under another version is simply not found.
  EXPECT_EQ(Config::StorageKey(), "Config" + std::to_string(Config::Instance().version));
  const int version = Config::Instance().version;
  EditAsset([&](nlohmann::json& j) {
    j["version"] = version + 1;
    j["dynamicModel"]["combo"]["count"] = 123;
  });
  NewProcess();
  // The record of the last text survives the version change although the stored model does not,
  // which leaves the edited asset's 123 in force.
  Start(R"({"combo":{"count":222}})");  // identical to the previous run's text: not applied
  EXPECT_EQ(Config::Combo().count, 123);
  NewProcess();
  Start(R"({"combo":{"count":224}})");
  EXPECT_EQ(Config::Combo().count, 224);
}

TEST_F(GameDataTest, FirstSessionGrantsThePreset) {
  EditAsset([](nlohmann::json& j) {
    j["dynamicModel"]["profilePreset"] = {{"heroId", 2}, {"themeId", 1}, {"gems", 30}, {"keys", 1}};
  });
  Profile::OnStartup();
  // Level and inventory step are moved off their starting values first, so the checks below show a
  // real reset and not untouched defaults.
  Profile::SetLevel(4);
  Profile::Data().inventoryStep = 2;
  Profile::StartFirstSession();
  EXPECT_EQ(Profile::Level(), 1);
  EXPECT_EQ(Profile::InventoryStep(), 0);
  EXPECT_EQ(Profile::Hero(), 2);
  EXPECT_EQ(Profile::Theme(), 1);
  EXPECT_EQ(Profile::Gems(), 30);
  EXPECT_EQ(Profile::Keys(), 1);
  EXPECT_TRUE(Profile::HasHero(2));
  EXPECT_TRUE(Profile::HasTheme(1));
  Profile::AddHero(2);
  // The preset already granted hero 2, so adding it again must not create a second entry.
  EXPECT_EQ(Profile::Data().heros.size(), 1u);
}

TEST_F(GameDataTest, GameFieldsRoundTripAndOldRecordsLoadWithDefaults) {
  Profile::OnStartup();
  Profile::SetMapScroll(0.25f);
  Profile::SetInsta(true);
  Profile::SetLandVisited(true);
  Profile::SetWinCount(3);
  Profile::AddTheme(4);
  std::string error;
  auto back = Infrastructure::ProfileSteps::Parse(Profile::ToJson(), &error);
  // Parse hands back a base pointer, and the cast succeeds only if it built the game's own record
  // type. The raw pointer is owned by the result above, which has to stay in scope while it is
  // used.
  auto* model = dynamic_cast<ProfileModel*>(back.get());
  ASSERT_NE(model, nullptr) << error;
  EXPECT_FLOAT_EQ(model->mapScroll.Value(), 0.25f);
  // The flag is stored as a number, and setting it to true writes 1.
  EXPECT_EQ(model->insta.Value(), 1);
  EXPECT_TRUE(model->landVisited);
  EXPECT_EQ(model->winCount, 3);
  EXPECT_EQ(model->themes, (std::vector<int32_t>{4}));

  // Saved before the game's fields existed.
  auto old = Infrastructure::ProfileSteps::Parse(R"({"instagram":true})", &error);
  model = dynamic_cast<ProfileModel*>(old.get());
  ASSERT_NE(model, nullptr) << error;
  EXPECT_FALSE(model->landVisited);
  EXPECT_EQ(model->inventoryStep, 0);
  EXPECT_TRUE(model->heros.empty());
  EXPECT_FLOAT_EQ(model->mapScroll.Value(), 0);
}

TEST_F(GameDataTest, InstaIsTrueOnlyForOne) {
  Profile::OnStartup();
  for (int stored : {0, 2, -1, 1}) {
    Profile::Data().insta = stored;
    EXPECT_EQ(Profile::Insta(), stored == 1) << stored;
  }
}

namespace {
// The whole start: hooks of every phase, then the loader's sequence until it completes.
std::vector<std::string> Boot() {
  std::vector<std::string> lines;
  // Attached before any hook runs, so the lines logged during startup are caught too. It writes
  // into a local by reference and must be removed before this function returns.
  const auto id = Engine::Log::AddCallback(
      [&lines](Engine::LogLevel, const std::string& m, const std::string&) { lines.push_back(m); });
  // Boot can run twice in one test, so it begins with an empty hook list instead of registering
  // the same hooks on top of the old ones.
  Lumora::StartupHooks::Reset();
  Infrastructure::RegisterServicesStartupHooks();
  Zel::RegisterDataStartupHooks();
  Infrastructure::Loader::SetTextFetcher(
      [](const std::string&, std::function<void(std::optional<std::string>)> answer) {
        answer(std::nullopt);  // no network
      });
  for (auto phase :
       {Lumora::StartupHooks::Phase::BeforeSplashScreen,
        Lumora::StartupHooks::Phase::BeforeSceneLoad, Lumora::StartupHooks::Phase::AfterSceneLoad})
    Lumora::StartupHooks::Run(phase);
  Engine::EngineLoop::Get().RunUntil(
      [] {
        return Infrastructure::Loader::CurrentState() == Infrastructure::Loader::State::Completed;
      },
      60 * 30);
  // Quit comes before the callback is removed, so anything logged while shutting down is still
  // collected.
  Engine::EngineLoop::Get().Quit();
  Engine::Log::RemoveCallback(id);
  return lines;
}
bool Has(const std::vector<std::string>& lines, const std::string& text) {
  // Whole lines are compared, so a changed prefix, number or full stop in a log message makes the
  // check fail.
  return std::find(lines.begin(), lines.end(), text) != lines.end();
}
}  // namespace

TEST_F(GameDataTest, TwoRunsCountTwoSessionsAndOnlyTheFirstGetsThePreset) {
  auto first = Boot();
  EXPECT_TRUE(Has(first, "[Profile] Set data type to ProfileModel"));
  EXPECT_TRUE(Has(first, "[Profile] Loaded player profile. session: 1"));
  EXPECT_TRUE(Has(first, "[Profile] Invoked first session"));
  EXPECT_TRUE(Has(first, "[Profile] Saved player profile"));
  EXPECT_EQ(Profile::Gems(), Config::ProfilePreset().gems);
  Profile::Data();  // still a game record

  // From here only the data folder links the two runs, so the session count of 2 has to come from
  // the saved profile.
  NewProcess();
  auto second = Boot();
  EXPECT_TRUE(Has(second, "[Profile] Loaded player profile. session: 2"));
  EXPECT_FALSE(Has(second, "[Profile] Invoked first session"));
  EXPECT_EQ(Profile::Gems(), Config::ProfilePreset().gems);
  EXPECT_TRUE(Profile::HasHero(Config::ProfilePreset().heroId));
}

TEST_F(GameDataTest, AdHelpersPickThePlaceByMode) {
  // Answers every full-screen request with success inside the call, so the result is already known
  // when the helper returns.
  struct Recorder : Infrastructure::Ad::IProvider {
    std::vector<std::string> shows;
    void ShowInterstitial(std::function<void(bool)> c, std::function<void()>) override {
      shows.push_back("interstitial");
      c(true);
    }
    void ShowRewarded(std::function<void(bool)> c, std::function<void()>) override {
      shows.push_back("rewarded");
      c(true);
    }
    void ShowBanner(std::function<void(bool)>, std::function<void()>) override {}
    void HideBanner() override {}
  };
  auto provider = std::make_shared<Recorder>();
  Infrastructure::Ad::Initialize(provider);
  auto& places = Infrastructure::Config::AdPlaces();
  // With both minimum levels at 0, the level of a fresh profile cannot hold an ad back.
  places.interstitialMinLevel = places.rewardedMinLevel = 0;
  struct Case {
    Info::Level::Mode mode;
    Infrastructure::Ad::Place* claim;
    Infrastructure::Ad::Place* end;
  };
  const Case cases[] = {
      {Info::Level::Mode::Campaign, &places.campaignWinClaim, &places.campaignEnd},
      {Info::Level::Mode::Bonus, &places.bonusWinClaim, &places.bonusEnd},
      {Info::Level::Mode::Challenging, &places.challengeWinClaim, &places.challengeEnd},
  };
  for (const Case& c : cases) {
    PlayInfo::level.mode = c.mode;
    EXPECT_EQ(Ad::Places::LevelWinClaim(), c.claim);
    // Index grows by one per showing. It is read beforehand so the check depends on the step and
    // not on where the counter started.
    const int endBefore = c.end->Index;
    Ad::ShowLevelEnd();
    EXPECT_EQ(c.end->Index, endBefore + 1);
    bool claimed = false;
    Ad::ShowWinClaim([&](bool ok) { claimed = ok; });
    EXPECT_TRUE(claimed);
  }
  // The play mode and the ad provider are static, so both are cleared here before they can reach
  // the next test.
  PlayInfo::Reset();
  Infrastructure::Ad::Uninstall();
}
