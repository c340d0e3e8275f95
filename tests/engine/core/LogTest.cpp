#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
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

namespace {
// What the log writes to stderr while f runs (fd 2 goes to a file meanwhile).
template <class F>
std::string StderrOf(F f) {
  const std::string path =
      (std::filesystem::temp_directory_path() / ("zel-log-stderr-" + std::to_string(::getpid())))
          .string();
  std::fflush(stderr);
  const int saved = ::dup(2);
  FILE* file = std::fopen(path.c_str(), "w");
  ::dup2(::fileno(file), 2);
  f();
  std::fflush(stderr);
  ::dup2(saved, 2);
  ::close(saved);
  std::fclose(file);
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  std::filesystem::remove(path);
  return text.str();
}
}  // namespace

// The stderr threshold hides lines from stderr only: the callbacks (the console, the log file)
// still get every line; only at debug do the stack traces of warnings and errors reach stderr.
TEST(LogTest, TheStderrLevelFiltersStderrOnlyAndDebugAddsStackTraces) {
  struct Case {
    LogLevel threshold;
    bool info, warning, trace;
  };
  const Case cases[] = {{LogLevel::Error, false, false, false},
                        {LogLevel::Warning, false, true, false},
                        {LogLevel::Info, true, true, false},
                        {LogLevel::Debug, true, true, true}};
  const LogLevel before = Log::MinimumStderrLevel();
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.threshold));
    int called = 0;
    const uint64_t id =
        Log::AddCallback([&](LogLevel, const std::string&, const std::string&) { ++called; });
    Log::SetMinimumStderrLevel(c.threshold);
    const std::string err = StderrOf([] {
      Log::Info("quiet info");
      Log::Warning("loud warning");
      Log::Error("loud error");
    });
    Log::RemoveCallback(id);
    EXPECT_EQ(err.find("[info] quiet info") != std::string::npos, c.info) << err;
    EXPECT_EQ(err.find("[warning] loud warning") != std::string::npos, c.warning) << err;
    EXPECT_NE(err.find("[error] loud error"), std::string::npos) << err;
    // A trace line names a frame and its address: "binary(+0x...) [0x...]".
    EXPECT_EQ(err.find(" [0x") != std::string::npos, c.trace) << err;
    EXPECT_EQ(called, 3);
  }
  Log::SetMinimumStderrLevel(before);
}

TEST(LogTest, LevelNamesOfTheCommandLine) {
  EXPECT_EQ(Log::ParseLevel("debug"), LogLevel::Debug);
  EXPECT_EQ(Log::ParseLevel("info"), LogLevel::Info);
  EXPECT_EQ(Log::ParseLevel("warn"), LogLevel::Warning);
  EXPECT_EQ(Log::ParseLevel("warning"), LogLevel::Warning);
  EXPECT_EQ(Log::ParseLevel("error"), LogLevel::Error);
  EXPECT_EQ(Log::ParseLevel("Info"), std::nullopt);
  EXPECT_EQ(Log::ParseLevel(""), std::nullopt);
}
