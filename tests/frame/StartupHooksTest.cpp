/*
 * Checks the order in which startup hooks run. Hooks are registered under a phase with an order
 * number, and Run calls those of one phase, lower numbers first. The registry is static, so the
 * fixture empties it before and after each test.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "frame/StartupHooks.h"

using Lumora::StartupHooks;
using Phase = Lumora::StartupHooks::Phase;

namespace {
class StartupHooksTest : public ::testing::Test {
 protected:
  void SetUp() override { StartupHooks::Reset(); }
  void TearDown() override { StartupHooks::Reset(); }
};
}  // namespace

TEST_F(StartupHooksTest, PhasesRunInTheirOrderAndAFailingHookDoesNotStopTheRest) {
  std::vector<std::string> calls;
  // Registered ahead of the hooks numbered 10, so only sorting by number can put it last.
  StartupHooks::Register(Phase::AfterSceneLoad, 20, [&] { calls.push_back("after20"); });
  // Shares number 10 with the next hook and is registered before it, so its exception comes while
  // two hooks still wait.
  StartupHooks::Register(Phase::AfterSceneLoad, 10, [&] { throw std::runtime_error("boom"); });
  StartupHooks::Register(Phase::AfterSceneLoad, 10, [&] { calls.push_back("after10"); });
  StartupHooks::Register(Phase::BeforeSceneLoad, 0, [&] { calls.push_back("bridge"); });
  StartupHooks::Register(Phase::BeforeSplashScreen, 0, [&] { calls.push_back("log"); });

  StartupHooks::Run(Phase::BeforeSplashScreen);
  StartupHooks::Run(Phase::BeforeSceneLoad);
  EXPECT_EQ(StartupHooks::Pending(Phase::AfterSceneLoad), 3u);
  StartupHooks::Run(Phase::AfterSceneLoad);
  EXPECT_EQ(calls, (std::vector<std::string>{"log", "bridge", "after10", "after20"}));
  EXPECT_TRUE(StartupHooks::HasRun(Phase::AfterSceneLoad));

  // Late registrations run at once; running a phase again runs nothing twice.
  StartupHooks::Register(Phase::BeforeSceneLoad, 0, [&] { calls.push_back("late"); });
  StartupHooks::Run(Phase::AfterSceneLoad);
  EXPECT_EQ(calls.back(), "late");
  // Four calls came from the phases and one from the late hook; the second Run added none.
  EXPECT_EQ(calls.size(), 5u);
}
