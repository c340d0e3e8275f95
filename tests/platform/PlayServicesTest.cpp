/*
 * Tests the cloud storage adapter, which signs in, saves and loads a profile text and answers
 * through callbacks. The result of signing in decides the path: signed out, Load and Save answer
 * on the spot without touching the SDK; signed in, they call it and the answer arrives in a later
 * frame. Hence the cases start the phone, sign in, make their request and run frames before
 * checking the answer.
 */
#include <stdexcept>

#include "platform/cloud/PlayServices.h"
#include "sim/morvel/MorvelSdk.h"
#include "tests/platform/PlatformFixture.h"

namespace {

class PlayServicesTest : public PlatformFixture {
 protected:
  // The name given here becomes the start of the stored file's name: "zel" leads to
  // "zel.profile.data".
  std::shared_ptr<Morvel::PlayServices> cloud = std::make_shared<Morvel::PlayServices>("zel");

  // Needs a started phone. If no answer comes within the three frames, it records a failure and
  // returns false instead of reading an empty optional.
  bool SignIn() {
    std::optional<bool> result;
    cloud->SignIn([&](bool ok) { result = ok; });
    RunSeconds(0.05);
    EXPECT_TRUE(result.has_value());
    return result.value_or(false);
  }
};

TEST_F(PlayServicesTest, NotSignedInAnswersAtOnceWithoutAskingTheSdk) {
  auto s = Instant();
  s.cloud.signIn = false;
  StartPhone(s);
  EXPECT_FALSE(SignIn());
  EXPECT_FALSE(cloud->signedIn);
  std::vector<std::string> loaded;
  cloud->Load([&](const std::string& text) { loaded.push_back(text); });
  EXPECT_EQ(loaded, std::vector<std::string>{""});  // synchronously
  std::optional<bool> saved;
  cloud->Save("{}", [&](bool ok) { saved = ok; });
  EXPECT_EQ(saved, false);
  // Running on for a moment shows that no second, late answer follows the immediate one.
  RunSeconds(0.1);
  EXPECT_TRUE(CallsTo("load").empty());
  EXPECT_TRUE(CallsTo("save").empty());
  EXPECT_EQ(loaded.size(), 1u);
}

TEST_F(PlayServicesTest, SignedInSavesTheProfileTextAndLoadsItBack) {
  StartPhone();
  EXPECT_TRUE(SignIn());
  std::optional<bool> saved;
  cloud->Save(R"({"sessions":7})", [&](bool ok) { saved = ok; });
  // The call is recorded before any frame has run, so Save hands its text over immediately and
  // only the result has to wait.
  auto save = CallsTo("save");
  ASSERT_EQ(save.size(), 1u);
  EXPECT_EQ(std::get<std::string>(save[0].args[0]), "zel.profile.data");
  EXPECT_EQ(std::get<std::string>(save[0].args[1]), R"({"sessions":7})");
  EXPECT_EQ(std::get<std::string>(save[0].args[2]), "Automated saved data");
  RunSeconds(0.05);
  EXPECT_EQ(saved, true);
  EXPECT_TRUE(Logged("[Profile] [Morvel] Save data to play services. signedIn = True"));
  EXPECT_TRUE(Logged("[Profile] [Morvel] Save data to play services result = True"));

  std::vector<std::string> loaded;
  cloud->Load([&](const std::string& text) { loaded.push_back(text); });
  // When signed in, nothing may be delivered from inside Load itself, unlike in the signed-out
  // case.
  EXPECT_TRUE(loaded.empty());
  RunSeconds(0.05);
  EXPECT_EQ(loaded, std::vector<std::string>{R"({"sessions":7})"});
}

TEST_F(PlayServicesTest, AProfileThatCannotTakeTheTextIsAnsweredOnceMoreWithNothing) {
  StartPhone();
  ASSERT_TRUE(SignIn());
  // The callback is optional: null is accepted when the caller does not care about the result.
  cloud->Save("garbage", nullptr);
  RunSeconds(0.05);
  std::vector<std::string> loaded;
  cloud->Load([&](const std::string& text) {
    loaded.push_back(text);
    // Stands in for a profile that rejects the text. The adapter has to catch the exception, log
    // its message and call once more with empty text, which is accepted here so that the exchange
    // ends.
    if (!text.empty()) throw std::runtime_error("not a profile");
  });
  RunSeconds(0.05);
  EXPECT_EQ(loaded, (std::vector<std::string>{"garbage", ""}));
  EXPECT_TRUE(Logged("[Profile] [Morvel] not a profile"));
}

// The save made at quit is handed over in the last frame: the service still lands it, and a
// slower, older save arriving after it never goes back over it.
TEST_F(PlayServicesTest, EverySaveHandedOverLandsEvenWhenTheGameQuitsAtOnce) {
  // With no delay the first save is finished before the second begins; with 0.5 s it is still
  // under way after the 0.1 s run below, so the two overlap.
  for (double delay : {0.0, 0.5}) {
    auto s = Instant();
    s.cloud.saveSeconds = delay;
    StartPhone(s);
    ASSERT_TRUE(SignIn());
    cloud->Save(R"({"sessions":3,"saveCount":1})", nullptr);
    RunSeconds(0.1);
    cloud->Save(R"({"sessions":3,"saveCount":2})", nullptr);
    // No frame runs between the second save and Quit, so quitting itself has to complete what is
    // pending, as the two checks below require.
    Engine::EngineLoop::Get().Quit();
    auto& stored = Sim::MorvelSdk::Get().Cloud();
    EXPECT_EQ(stored.Read("zel.profile.data"), R"({"sessions":3,"saveCount":2})") << delay;
    EXPECT_EQ(stored.PendingSaves(), 0u);
    // One second is beyond the 0.5 s delay, so a late first save would have arrived by now and put
    // saveCount back to 1.
    RunSeconds(1);
    EXPECT_EQ(stored.Read("zel.profile.data"), R"({"sessions":3,"saveCount":2})") << delay;
    // SetUp runs once per test and not per pass, so the quit engine, the bridge and the SDK
    // objects are reset by hand. The new adapter starts signed out, like the first one.
    Engine::EngineLoop::Get().Reset();
    Engine::Bridge::Clear();
    Morvel::OvaMorvel::Uninstall();
    cloud = std::make_shared<Morvel::PlayServices>("zel");
  }
}

}  // namespace
