/*
 * These tests follow the configuration from the shipped asset to a stored model that takes
 * precedence after a restart. NewProcess drops the loaded model, so the next read shows what was
 * really stored.
 */
#include "ServicesFixture.h"

using namespace Infrastructure;
using namespace ServicesTest;

namespace {
class ConfigTest : public ServicesFixture {};
}  // namespace

TEST_F(ConfigTest, AssetThenStoredModelFromAnEarlierRun) {
  // The shipped asset "InfrastructureConfig" carries designer values.
  EXPECT_EQ(Config::AdPlaces().interstitialMinLevel, 2);
  EXPECT_FALSE(Config::Notifications().items.empty());
  EXPECT_EQ(Config::StorageKey(), "InfrastructureConfig1");

  Config::AdPlaces().interstitialMinLevel = 7;
  Config::Save();
  NewProcess();
  EXPECT_EQ(Config::AdPlaces().interstitialMinLevel, 7);
  EXPECT_EQ(Config::AdPlaces().campaignEnd.name, "campaign_end");
}

// Text that cannot be parsed or has a wrong type leaves the shipped minimum of 2. Valid text
// replaces the model instead of merging into it, so "{}" gives the type's default of 0.
TEST_F(ConfigTest, SaveFromTextReplacesTheWholeModelOrNothing) {
  struct Case {
    const char* text;
    bool applied;
    int interstitialMin;
  };
  const Case cases[] = {
      {"", false, 2},
      {"{", false, 2},
      {"not json at all", false, 2},
      {R"({"adPlaces":{"interstitialMinLevel":"high"}})", false, 2},
      {"{}", true, 0},
      {R"({"adPlaces":{"interstitialMinLevel":4}})", true, 4},
  };
  for (const Case& c : cases) {
    NewProcess();
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    EXPECT_EQ(Config::Save(std::string(c.text)), c.applied) << c.text;
    EXPECT_EQ(Config::AdPlaces().interstitialMinLevel, c.interstitialMin) << c.text;
    // The second restart checks that accepted text was stored and refused text was not.
    NewProcess();
    EXPECT_EQ(Config::AdPlaces().interstitialMinLevel, c.interstitialMin) << c.text;
  }
}

TEST_F(ConfigTest, ConsoleInfoNamesVersionAndDevice) {
  const std::string info = Config::ConsoleInfoText();
  // rfind with position 0 tests for a prefix; the id after it must then be 32 characters long.
  EXPECT_EQ(info.rfind("Ver: " + Engine::Application::Version() + "\nId: ", 0), 0u);
  EXPECT_EQ(info.size(), ("Ver: " + Engine::Application::Version() + "\nId: ").size() + 32);
}
