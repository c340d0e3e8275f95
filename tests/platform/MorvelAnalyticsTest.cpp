/*
 * Exercises the Morvel analytics adapter against the simulated SDK and compares what arrives there
 * with what was asked for. A call goes from the adapter over the bridge into the SDK's event list,
 * and a log line is written along the way, so the cases read back the events, the recorded bridge
 * calls or the log. StartPhone has to run before the adapter is used, except in the last case,
 * which looks at the adapter with no SDK present. Remote config answers come back through the
 * engine loop, so frames must run before they are checked.
 */
#include "platform/morvel/Analytics.h"
#include "tests/platform/PlatformFixture.h"

using Infrastructure::Ad;

namespace {

class MorvelAnalyticsTest : public PlatformFixture {
 protected:
  Morvel::Analytics analytics;
  // A reference to the SDK's live list, in sending order, so a later call to the adapter shows up
  // without fetching the list again.
  std::vector<nlohmann::json>& Sent() { return Sim::MorvelSdk::Get().Analytics().events; }
};

TEST_F(MorvelAnalyticsTest, LevelEventsNameTheLevelByModeAndNumber) {
  StartPhone();
  analytics.LevelStart("campaign", 12);
  analytics.LevelEnd("campaign", 12, false);
  analytics.LevelEnd("campaign", 13, true);
  // Stops the case here if an event is missing, before the indexing below would read past the end.
  ASSERT_EQ(Sent().size(), 3u);
  EXPECT_EQ(Sent()[0]["args"]["level"], "campaign_12");
  // Comparing the whole object also fails on an extra key, which looking up single keys would
  // miss.
  EXPECT_EQ(Sent()[1]["args"], nlohmann::json({{"level", "campaign_12"}, {"outcome", "lose"}}));
  EXPECT_EQ(Sent()[2]["args"]["outcome"], "win");
  EXPECT_TRUE(Logged("[Analytics] [Morvel] LevelStart campaign 12"));
  EXPECT_TRUE(Logged("[Analytics] [Morvel] LevelEnd campaign 12 False"));
}

TEST_F(MorvelAnalyticsTest, ResourcesSendTheCurrencyAndA64BitAmountOnly) {
  StartPhone();
  // The source, here "ad_cinema", goes to the log but not over the bridge, which gets just the
  // currency and the amount.
  analytics.EarnReource("ad_cinema", "gems", 5);
  analytics.SpendReource("shop", "keys", 2);
  auto earn = CallsTo("earnResource");
  ASSERT_EQ(earn.size(), 1u);
  ASSERT_EQ(earn[0].args.size(), 2u);
  EXPECT_EQ(std::get<std::string>(earn[0].args[0]), "gems");
  // std::get throws when the variant holds another type, so this checks the 64-bit width as well
  // as the value.
  EXPECT_EQ(std::get<int64_t>(earn[0].args[1]), 5);
  EXPECT_TRUE(Logged("[Analytics] [Morvel] EarnReource ad_cinema gems 5"));
  EXPECT_EQ(Sent()[1]["args"], nlohmann::json({{"currency", "keys"}, {"amount", 2}}));
}

TEST_F(MorvelAnalyticsTest, LogEventSendsExactlyTheLabelOfThisEvent) {
  StartPhone();
  analytics.LogEvent("many", {{"a", "1"}, {"b", "2"}, {"c", "3"}});
  analytics.LogEvent("croosad", "show", "carrace2");
  analytics.LogEvent("bare");
  ASSERT_EQ(Sent().size(), 3u);
  EXPECT_EQ(Sent()[0]["args"]["params"].size(), 3u);
  // The event before this one had three labels; finding a single pair here shows that none of them
  // were carried over.
  EXPECT_EQ(Sent()[1]["args"]["params"], nlohmann::json({{"show", "carrace2"}}));
  EXPECT_TRUE(Sent()[2]["args"]["params"].empty());
  EXPECT_TRUE(Logged("[Analytics] [Morvel] LogEvent croosad show carrace2"));
}

TEST_F(MorvelAnalyticsTest, AdEventsAndUserPropertiesUseTheTypeName) {
  StartPhone();
  analytics.AdShowRequest(Ad::Type::Rewarded, "cinema");
  analytics.AdShowSucceed(Ad::Type::Interstitial, "campaign_end");
  analytics.AdShowFailed(Ad::Type::Banner, "banner");
  analytics.SetUserProperty("market", "google");
  ASSERT_EQ(Sent().size(), 4u);
  EXPECT_EQ(Sent()[0]["event"], "adShowRequest");
  EXPECT_EQ(Sent()[0]["args"]["type"], "Rewarded");
  // The event is spelled adShowSuccess although the method is AdShowSucceed; the log line uses the
  // Success form too.
  EXPECT_EQ(Sent()[1]["event"], "adShowSuccess");
  EXPECT_EQ(Sent()[2]["args"]["type"], "Banner");
  EXPECT_TRUE(Logged("[Analytics] [Morvel] AdShowSuccess Interstitial campaign_end"));
  EXPECT_TRUE(Logged("[Analytics] [Morvel] SetUserProperty market : google"));
}

TEST_F(MorvelAnalyticsTest, RemoteValuesParseOrFallBack) {
  auto s = Instant();
  // "4x" starts with a digit on purpose: a parser that stops at the first bad character would
  // return 4, while the check below wants the default 7.
  s.remoteConfig.values = {{"n", "42"}, {"bad", "4x"}, {"f", "0.25"}, {"text", "hello"}};
  StartPhone(s);
  std::vector<bool> results;
  analytics.FetchRemoteConfig([&](bool ok) { results.push_back(ok); });
  RunSeconds(0.05);
  ASSERT_EQ(results, std::vector<bool>{true});
  // The type of the default picks the overload: 7 reads an int, 1.0f a float and std::string a
  // text.
  EXPECT_EQ(analytics.GetRemoteConfigValue("n", 7), 42);
  EXPECT_EQ(analytics.GetRemoteConfigValue("bad", 7), 7);
  EXPECT_EQ(analytics.GetRemoteConfigValue("missing", 7), 7);
  EXPECT_FLOAT_EQ(analytics.GetRemoteConfigValue("f", 1.0f), 0.25f);
  EXPECT_EQ(analytics.GetRemoteConfigValue("text", std::string("d")), "hello");
  EXPECT_EQ(analytics.GetRemoteConfigValue("missing", std::string("d")), "d");
  // The logged number is the default that was passed in, 7, and not the 42 that was returned.
  EXPECT_TRUE(Logged("[Analytics] [Morvel] GetRemoteConfigValue n : 7"));

  // The network is cut while the phone is running. The results vector is kept from the first
  // fetch, so the second answer must follow it as {true, false}.
  Sim::MorvelSdk::Get().Settings().network = false;
  analytics.FetchRemoteConfig([&](bool ok) { results.push_back(ok); });
  RunSeconds(0.05);
  EXPECT_EQ(results, (std::vector<bool>{true, false}));
  EXPECT_TRUE(Logged("[Analytics] [Morvel] Failed to fetch remote config!"));
}

TEST_F(MorvelAnalyticsTest, WithoutTheSdkRemoteValuesReadAsNone) {
  // Initialize runs here without an installed phone, so there is no SDK to ask, and the number
  // lookup still has to give its default.
  Morvel::OvaMorvel::Initialize();
  EXPECT_EQ(analytics.GetRemoteConfigValue("k", 7), 7);
  EXPECT_EQ(analytics.GetRemoteConfigValue("k", std::string("d")), "");
}

}  // namespace
