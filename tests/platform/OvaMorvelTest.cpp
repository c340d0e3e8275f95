/*
 * Covers both directions of the static OvaMorvel bridge. Outgoing calls pass through facades that
 * rely on the service objects taken by Initialize and do nothing when those are absent. Incoming
 * messages are addressed by name to a scene object, wait for the engine loop, and are then turned
 * into typed calls on the handler slots in Events. A test therefore starts the phone, sets its
 * handlers, sends messages and runs a frame before it looks at the outcome.
 */
#include "tests/platform/PlatformFixture.h"

using Morvel::OvaMorvel;
using AdType = OvaMorvel::AdType;

namespace {

class OvaMorvelTest : public PlatformFixture {};

TEST_F(OvaMorvelTest, InitializeTakesTheFourServiceObjects) {
  StartPhone();
  EXPECT_TRUE(OvaMorvel::objectAdProvider);
  EXPECT_TRUE(OvaMorvel::objectAnalytics);
  EXPECT_TRUE(OvaMorvel::objectRemoteConfig);
  EXPECT_TRUE(OvaMorvel::objectPlayServices);
  // Messages are addressed to this object by name, so it has to exist under exactly "Morvel" and
  // stay there when another scene is loaded.
  auto* receiver = Engine::SceneObject::Find("Morvel");
  ASSERT_NE(receiver, nullptr);
  EXPECT_TRUE(receiver->Hidden());
  EXPECT_TRUE(receiver->KeepAcrossLoads());
  EXPECT_TRUE(Logged("[Morvel] Initializing Morvel..."));
  EXPECT_TRUE(Logged("[Morvel] Initialized Morvel"));
}

TEST_F(OvaMorvelTest, WithoutTheSdkEveryFacadeDoesNothing) {
  OvaMorvel::Initialize();  // no Java class registered
  EXPECT_FALSE(OvaMorvel::objectAdProvider);
  EXPECT_NO_THROW(OvaMorvel::Ad::ShowRewarded());
  EXPECT_NO_THROW(OvaMorvel::Analytics::LogEvent("x", {{"a", "b"}}));
  EXPECT_NO_THROW(OvaMorvel::PlayServices::Save("f", "d", "x"));
  // The result is nullopt and not the default "d", so a caller can tell a missing SDK from a
  // value.
  EXPECT_EQ(OvaMorvel::RemoteConfig::GetRemoteConfigValue("k", "d"), std::nullopt);
  // This line is logged without an SDK too, so it is no proof that one was found; the service
  // objects are.
  EXPECT_TRUE(Logged("[Morvel] Initialized Morvel"));
}

TEST_F(OvaMorvelTest, ReceiverMessagesRaiseTypedEventsOnTheMainLoop) {
  StartPhone();
  std::vector<std::string> seen;
  // Builds a handler that records its name followed by the number of the ad type, such as
  // "loaded3". The name is captured by value because the parameter is gone once the outer lambda
  // returns.
  auto ad = [&](const char* name) {
    return [&seen, name](AdType t) { seen.push_back(name + std::to_string(int(t))); };
  };
  OvaMorvel::Events::OnAdLoaded = ad("loaded");
  OvaMorvel::Events::OnAdLoadFailed = ad("loadFailed");
  OvaMorvel::Events::OnAdShowed = ad("showed");
  OvaMorvel::Events::OnAdClosed = ad("closed");
  OvaMorvel::Events::OnAdRewarded = ad("rewarded");
  OvaMorvel::Events::OnAdShowFailed = ad("showFailed");
  OvaMorvel::Events::OnRemoteConfigFetched = [&](const std::string& t) {
    seen.push_back("rc " + t);
  };
  OvaMorvel::Events::OnRemoteConfigFailed = [&] { seen.push_back("rc failed"); };
  OvaMorvel::Events::OnPlayServiceSigninResult = [&](bool b) { seen.push_back(b ? "in" : "out"); };
  OvaMorvel::Events::OnPlayServiceSaveResult = [&](bool b) {
    seen.push_back(b ? "saved" : "unsaved");
  };
  OvaMorvel::Events::OnPlayServiceLoadData = [&](const std::string& t) {
    seen.push_back("data " + t);
  };

  // Payloads are chosen for their parsing. Banner, Rewarded and Interstitial become 1, 2 and 3,
  // while lower-case "interstitial" and the unknown "Video" become 0, so type names are
  // case-sensitive. For booleans, "True" and "TRUE" both count as true and "yes" as false.
  const std::vector<std::pair<std::string, std::string>> messages = {
      {"OnAdLoaded", "Interstitial"},  {"OnAdFailedToLoad", "Rewarded"},
      {"OnAdShowed", "Banner"},        {"OnAdClosed", "interstitial"},
      {"OnAdRewarded", "Rewarded"},    {"OnAdFailedToShow", "Video"},
      {"OnRemoteConfigFetched", "{}"}, {"OnRemoteConfigFetchFailed", ""},
      {"OnSignInResult", "True"},      {"OnSignInResult", "yes"},
      {"OnSaveResult", "TRUE"},        {"OnLoadResult", "{\"a\":1}"},
  };
  for (auto& [m, p] : messages) Engine::Bridge::SendMessage("Morvel", m, p);
  // Sending alone calls no handler. One frame then delivers the twelve messages in the order they
  // were sent.
  EXPECT_TRUE(seen.empty());
  Engine::EngineLoop::Get().RunFrame();
  EXPECT_EQ(seen, (std::vector<std::string>{"loaded3", "loadFailed2", "showed1", "closed0",
                                            "rewarded2", "showFailed0", "rc {}", "rc failed", "in",
                                            "out", "saved", "data {\"a\":1}"}));
  EXPECT_TRUE(Logged("[Morvel] OnAdLoaded : Interstitial"));
  // A message without a payload is logged without the colon, and the trailing space matters
  // because Logged compares whole lines.
  EXPECT_TRUE(Logged("[Morvel] OnRemoteConfigFetchFailed "));
  EXPECT_TRUE(Logged("[Morvel] OnSignInResult : yes"));
}

TEST_F(OvaMorvelTest, AnEventWithoutHandlerIsDroppedAndANewHandlerReplacesTheOld) {
  StartPhone();
  int first = 0, second = 0;
  Engine::Bridge::SendMessage("Morvel", "OnAdLoaded", "Banner");
  // This frame has to run before the handlers are set, otherwise the first message would still be
  // waiting and would reach them.
  Engine::EngineLoop::Get().RunFrame();
  OvaMorvel::Events::OnAdLoaded = [&](AdType) { ++first; };
  OvaMorvel::Events::OnAdLoaded = [&](AdType) { ++second; };
  Engine::Bridge::SendMessage("Morvel", "OnAdLoaded", "Banner");
  Engine::EngineLoop::Get().RunFrame();
  EXPECT_EQ(first, 0);
  // One call and not two: the message sent while no handler was set is not kept for a later one.
  EXPECT_EQ(second, 1);
}

}  // namespace
