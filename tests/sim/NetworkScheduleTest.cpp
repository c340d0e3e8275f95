/*
 * Checks that a scheduled network change reaches both the engine's reachability value and the
 * simulated SDK. One case fetches the remote configuration before and after the change, once
 * coming online and once going offline. The other reads the example settings files and looks
 * closely at one schedule.
 */
#include <filesystem>
#include <fstream>

#include "engine/bridge/JavaClass.h"
#include "engine/device/Application.h"
#include "sim/morvel/MorvelSdk.h"
#include "tests/sim/SimFixture.h"

namespace {
using Reach = Engine::Application::NetworkReachability;

class NetworkScheduleTest : public SimFixture {
 protected:
  // Reachability is engine-wide and not part of the fixture, so it is put back to online for later
  // cases.
  void TearDown() override {
    Engine::Application::SetInternetReachability(Reach::ViaLocalArea);
    SimFixture::TearDown();
  }
  // The remote configuration's answer to one fetch: fetched or failed.
  std::string Fetch() {
    // The inbox keeps earlier answers, so only a message beyond this count belongs to this fetch;
    // otherwise the result is "none".
    const size_t before = inbox->got.size();
    Engine::JavaClass("co.ovaworks.morvel.OvaMorvel")
        .GetStatic<Engine::JavaObject>("remoteConfig")
        .Call("fetchRemoteConfig");
    RunSeconds(0.6);
    return inbox->got.size() > before ? inbox->got.back().method : "none";
  }
};

TEST_F(NetworkScheduleTest, TheNetworkComesBackAndGoesAwayOnSchedule) {
  struct Case {
    bool atStart;
    bool later;
  };
  for (const Case& c : {Case{false, true}, Case{true, false}}) {
    Sim::SimSettings s;
    s.network = c.atStart;
    // One change, due 2 s after the phone starts. The first fetch ends at 0.6 s, well before it.
    s.networkSchedule = {{2, c.later}};
    Engine::Application::SetInternetReachability(c.atStart ? Reach::ViaLocalArea
                                                           : Reach::NotReachable);
    Install(s);
    Engine::JavaClass("co.ovaworks.morvel.OvaMorvel").CallStatic("initialize");
    const char* fetched = "OnRemoteConfigFetched";
    const char* failed = "OnRemoteConfigFetchFailed";
    EXPECT_EQ(Fetch(), c.atStart ? fetched : failed);
    RunSeconds(1.5);  // 2.1 s after the phone started
    // For a phone that comes online, later is true, so both sides of the comparison must be false.
    EXPECT_EQ(Engine::Application::InternetReachability() == Reach::NotReachable, !c.later);
    EXPECT_EQ(Sim::MorvelSdk::Get().Settings().network, c.later);
    EXPECT_EQ(Fetch(), c.later ? fetched : failed);
  }
}

TEST_F(NetworkScheduleTest, TheDocumentedExamplesRead) {
  // The settings files of sim/examples are what testers copy: each must read as it stands.
  for (const char* name : {"offline.json", "offline-then-online.json", "online-then-offline.json",
                           "remote-values.json", "server-remote-config.json", "stingy-ads.json"}) {
    Sim::SimSettings s;
    EXPECT_EQ(Sim::SimSettings::Load(std::string(ZEL_SOURCE_DIR) + "/sim/examples/" + name, s), "")
        << name;
  }
  Sim::SimSettings s;
  ASSERT_EQ(Sim::SimSettings::Load(
                std::string(ZEL_SOURCE_DIR) + "/sim/examples/offline-then-online.json", s),
            "");
  EXPECT_FALSE(s.network);
  ASSERT_EQ(s.networkSchedule.size(), 1u);
  // The change comes 5 s after the start and turns the network on, which matches the offline start
  // checked above.
  EXPECT_EQ(s.networkSchedule[0].after, 5);
  EXPECT_TRUE(s.networkSchedule[0].network);
}
}  // namespace
