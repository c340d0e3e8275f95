/*
 * These tests cover the player profile: its counters, currencies, text values, owned items and
 * JSON form. Calls go through the static profile to one shared record, and earning or spending
 * also reports to the analytics fake, so the tests check both the balance and the report. The
 * later tests parse JSON back into a record and replace the record's type with a derived one.
 */
#include "ServicesFixture.h"

#include <nlohmann/json.hpp>

#include "services/profile/ProfileDatabase.h"
#include "services/profile/ProfileSteps.h"

using namespace Infrastructure;
using namespace ServicesTest;

namespace {
class ProfileEconomyTest : public ServicesFixture {
 protected:
  void SetUp() override {
    ServicesFixture::SetUp();
    fake = std::make_shared<FakeAnalytics>();
    Analytics::Initialize(fake);
    fake->calls.clear();
  }
  std::shared_ptr<FakeAnalytics> fake;
};

// A game-specific extension of the base record. The members named in the macro are the ones
// written to JSON beside those of the base.
struct GameRecord : Profile::Database {
  int32_t extra = 3;
  std::vector<int32_t> list;
  ZEL_PROFILE_RECORD(GameRecord, Profile::Database, extra, list)
};
}  // namespace

// The first session is number 1 exactly; a new record at 0 does not count as one.
TEST_F(ProfileEconomyTest, NewRecordStartsAtLevelOneAndZero) {
  auto& d = Profile::Data();
  for (auto* one : {&d.level, &d.campainLevel, &d.challengeLevel}) EXPECT_EQ(one->Value(), 1);
  for (auto* zero : {&d.sessions, &d.score, &d.highScore, &d.campainScore, &d.campainHighScore,
                     &d.challengeScore, &d.challengeHighScore, &d.gems, &d.coins, &d.keys})
    EXPECT_EQ(zero->Value(), 0);
  EXPECT_FALSE(Profile::IsFirstSession());
  Profile::SetSessions(1);
  EXPECT_TRUE(Profile::IsFirstSession());
  Profile::SetSessions(2);
  EXPECT_FALSE(Profile::IsFirstSession());
}

// An ad reward takes its amount from the place, 5 by default, and is labelled with "ad_" and the
// place's name; otherwise the two labels are joined by an underscore. Spending 3 keys with 2 in
// hand changes nothing and reports nothing. One more key makes 3, and the same spend leaves 0.
TEST_F(ProfileEconomyTest, EarnAndSpendAreReportedWithTheirLabels) {
  Ad::Place shopGems(Ad::Type::Rewarded, "shop-gems", 1);
  Profile::EarnGems(shopGems);
  EXPECT_EQ(Profile::Gems(), 5);
  Profile::EarnCoins(12, "win", "level");
  Profile::EarnKeys(2, "win", "first");
  EXPECT_FALSE(Profile::SpendKeys(3, "land", "open"));
  EXPECT_EQ(Profile::Keys(), 2);
  Profile::EarnKeys(1, "chest", "open");
  EXPECT_TRUE(Profile::SpendKeys(3, "land", "open"));
  EXPECT_EQ(Profile::Keys(), 0);
  EXPECT_EQ(fake->calls,
            (std::vector<std::string>{"earn ad_shop-gems gems 5", "earn win_level coins 12",
                                      "earn win_first keys 2", "earn chest_open keys 1",
                                      "spend land_open keys 3"}));
}

TEST_F(ProfileEconomyTest, NonPositiveAmountsChangeNothing) {
  Ad::Place noReward(Ad::Type::Rewarded, "cinema", 1);
  noReward.reward = 0;
  Profile::EarnGems(noReward);
  Profile::EarnGems(0, "a", "b");
  Profile::EarnGems(-5, "a", "b");
  // The balance of 10 matters: the refusal below cannot be put down to missing coins.
  Profile::EarnCoins(10, "a", "b");
  // A negative spend would raise the balance: refused.
  EXPECT_FALSE(Profile::SpendCoins(-5, "a", "b"));
  EXPECT_EQ(Profile::Gems(), 0);
  EXPECT_EQ(Profile::Coins(), 10);
  EXPECT_EQ(fake->Count("earn"), 1);
  EXPECT_EQ(fake->Count("spend"), 0);
}

// One below the maximum plus 10 would overflow a 32-bit integer, so the balance is held at the
// maximum instead of wrapping to a negative number.
TEST_F(ProfileEconomyTest, BalancesStopAtTheLargestValue) {
  Profile::EarnGems(std::numeric_limits<int32_t>::max() - 1, "a", "b");
  Profile::EarnGems(10, "a", "b");
  EXPECT_EQ(Profile::Gems(), std::numeric_limits<int32_t>::max());
}

// Values are kept as text and converted on reading. A number must use the whole text and fit 32
// bits: "x", "12abc" and 99999999999 all give the default. Setting "a" again under another type
// replaces its entry, so four keys leave four entries.
TEST_F(ProfileEconomyTest, KeyValueStore) {
  Profile::SetInt("a", 5);
  EXPECT_EQ(Profile::GetInt("a", 0), 5);
  Profile::SetString("a", "x");
  EXPECT_EQ(Profile::GetInt("a", 7), 7);
  EXPECT_EQ(Profile::GetString("a", ""), "x");
  EXPECT_EQ(Profile::GetString("A", "none"), "none");  // case-sensitive
  Profile::SetString("empty", "");
  EXPECT_EQ(Profile::GetInt("empty", 4), 4);
  EXPECT_FLOAT_EQ(Profile::GetFloat("empty", 1.5f), 1.5f);
  Profile::SetFloat("f", 0.1f);
  EXPECT_EQ(Profile::GetString("f"), "0.1");
  EXPECT_FLOAT_EQ(Profile::GetFloat("f", 0), 0.1f);
  Profile::SetString("n", "12abc");
  EXPECT_EQ(Profile::GetInt("n", -1), -1);
  Profile::SetString("n", "99999999999");
  EXPECT_EQ(Profile::GetInt("n", -1), -1);
  EXPECT_EQ(Profile::Data().values.size(), 4u);  // a, empty, f, n: replaced in place
}

TEST_F(ProfileEconomyTest, ItemsKeepTheirFirstPurchaseTime) {
  EXPECT_TRUE(Profile::Items::Add("hero_2"));
  ASSERT_EQ(Profile::Data().items.size(), 1u);
  const int64_t first = Profile::Data().items[0].time;
  EXPECT_GT(first, 63000000000LL);  // seconds since year 1: well after 1997
  // A recognisable time is planted so that a second Add overwriting it would be noticed, even
  // within the same second.
  Profile::Data().items[0].time = 5;
  EXPECT_FALSE(Profile::Items::Add("hero_2"));
  EXPECT_EQ(Profile::Data().items[0].time, 5);
  EXPECT_TRUE(Profile::Items::Exist("hero_2"));
  EXPECT_FALSE(Profile::Items::Exist("hero_3"));
}

TEST_F(ProfileEconomyTest, TextFormMasksCountersAndKeepsDefaultsForMissingMembers) {
  Profile::EarnGems(7, "a", "b");
  Profile::Items::Add("s");
  Profile::SetString("k", "v");
  const nlohmann::json j = nlohmann::json::parse(Profile::ToJson());
  ASSERT_TRUE(j["gems"].is_object());
  // A counter is written as three integers, not as its plain value; the round trip below shows
  // that 7 is recovered from them.
  for (const char* m : {"k", "v", "c"}) EXPECT_TRUE(j["gems"][m].is_number_integer()) << m;
  EXPECT_TRUE(j["instagram"].is_boolean());
  EXPECT_EQ(j["items"][0]["sku"], "s");
  EXPECT_TRUE(j["items"][0]["time"].is_number_integer());
  EXPECT_EQ(j["values"][0], (nlohmann::json{{"k", "k"}, {"v", "v"}}));

  std::string error;
  auto back = ProfileSteps::Parse(Profile::ToJson(), &error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->gems.Value(), 7);
  // An unknown member is ignored and a missing one keeps its default, so the level is 1 here.
  auto partial = ProfileSteps::Parse(R"({"keys":{"k":0,"v":0,"c":0},"unknown":1})", &error);
  ASSERT_TRUE(partial) << error;
  EXPECT_EQ(partial->level.Value(), 1);
  EXPECT_FALSE(ProfileSteps::Parse(R"({"gems":"lots"})", &error));
  EXPECT_FALSE(error.empty());
  // Valid JSON is not enough: the top level must be an object.
  EXPECT_FALSE(ProfileSteps::Parse("[]", &error));
}

// Setting the type discards the current record, so the 3 gems are gone. It must therefore happen
// before any progress that should be kept.
TEST_F(ProfileEconomyTest, DerivedRecordType) {
  Profile::EarnGems(3, "a", "b");
  Profile::SetDataType<GameRecord>();
  EXPECT_TRUE(Logged("[Profile] Set data type to GameRecord"));
  EXPECT_EQ(Profile::Gems(), 0);  // a fresh record
  ASSERT_NE(Profile::GetData<GameRecord>(), nullptr);
  Profile::GetData<GameRecord>()->list = {4, 5};
  const nlohmann::json j = nlohmann::json::parse(Profile::ToJson());
  EXPECT_EQ(j["extra"], 3);
  EXPECT_TRUE(j.contains("sessions"));

  std::string error;
  // Parse builds the registered type, so JSON without the derived members still gives a
  // GameRecord, with extra at its default of 3.
  auto old = ProfileSteps::Parse(R"({"sessions":{"k":0,"v":0,"c":0}})", &error);
  auto* game = dynamic_cast<GameRecord*>(old.get());
  ASSERT_NE(game, nullptr) << error;
  EXPECT_EQ(game->extra, 3);

  Profile::Uninstall();
  // Uninstalling also drops the derived record, so asking for that type gives null.
  EXPECT_EQ(Profile::GetData<GameRecord>(), nullptr);
}
