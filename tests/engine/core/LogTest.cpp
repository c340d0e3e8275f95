#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"

using namespace Engine;

// Callbacks are other modules' code: one that logs, removes itself or throws must neither hang
// the log nor keep the other callbacks from their lines.
TEST(LogTest, CallbacksThatLogRemoveThemselvesOrThrowLeaveTheOthersWorking) {
  Log::SetStderr(false);
  std::vector<std::string> seen;
  uint64_t once = 0;
  once = Log::AddCallback([&](LogLevel, const std::string& m, const std::string&) {
    seen.push_back("once:" + m);
    Log::RemoveCallback(once);
  });
  const uint64_t echo = Log::AddCallback([&](LogLevel, const std::string& m, const std::string&) {
    seen.push_back("echo:" + m);
    Log::Info("echoed " + m);  // reaches the sinks, not the callbacks again
  });
  const uint64_t thrower = Log::AddCallback(
      [](LogLevel, const std::string&, const std::string&) { throw std::runtime_error("boom"); });
  const uint64_t last =
      Log::AddCallback([&](LogLevel level, const std::string& m, const std::string&) {
        seen.push_back("last:" + m + (level == LogLevel::Error ? "!" : ""));
      });

  EXPECT_NO_THROW(Log::Info("a"));
  EXPECT_NO_THROW(Log::Error("b"));
  Log::RemoveCallback(echo);
  Log::RemoveCallback(thrower);
  Log::RemoveCallback(last);
  Log::Info("c");
  Log::SetStderr(true);
  EXPECT_EQ(seen, (std::vector<std::string>{"once:a", "echo:a", "last:a", "echo:b", "last:b!"}));
}
