#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/RunOptions.h"
#include "engine/device/Application.h"
#include "tests/engine/device/TempFolder.h"

using namespace Engine;

// The log, its file and its callbacks are used from many threads at once (the console's capture
// and the ad provider's slots log from theirs); under the thread sanitizer this shows races.
TEST(LogThreadsTest, EightThreadsLogWhileCallbacksComeAndGo) {
  TempFolder dir;
  RunOptions::Current().dataDir = dir.path;
  Application::StartLogFile();
  Log::SetStderr(false);

  constexpr int kThreads = 8, kPerThread = 300;
  std::atomic<int> infos{0}, warnings{0}, errors{0}, traced{0}, transient{0};
  const uint64_t counter =
      Log::AddCallback([&](LogLevel level, const std::string& message, const std::string& trace) {
        if (message.rfind("worker ", 0) != 0) return;
        if (level == LogLevel::Info) ++infos;
        if (level == LogLevel::Warning) ++warnings;
        if (level == LogLevel::Error) ++errors;
        if (!trace.empty()) ++traced;
      });

  std::atomic<bool> done{false};
  // A thread that keeps adding and removing its own callback while the others log.
  std::thread churn([&] {
    while (!done) {
      uint64_t id =
          Log::AddCallback([&](LogLevel, const std::string&, const std::string&) { ++transient; });
      Log::RemoveCallback(id);
    }
  });
  std::vector<std::thread> workers;
  for (int t = 0; t < kThreads; ++t)
    workers.emplace_back([t] {
      for (int i = 0; i < kPerThread; ++i) {
        const std::string m = "worker " + std::to_string(t) + " line " + std::to_string(i);
        switch (i % 3) {
          case 0:
            Log::Info(m);
            break;
          case 1:
            Log::Warning(m);
            break;
          default:
            Log::Error(m);
            break;
        }
      }
    });
  for (auto& w : workers) w.join();
  done = true;
  churn.join();
  Log::RemoveCallback(counter);
  Log::SetFile({});
  Log::SetStderr(true);
  RunOptions::Current().dataDir.clear();

  const int total = kThreads * kPerThread;
  EXPECT_EQ(infos + warnings + errors, total);
  EXPECT_EQ(infos, total / 3);
  EXPECT_EQ(warnings, total / 3);
  // Information lines carry no stack trace; warnings and errors do.
  EXPECT_EQ(traced, warnings + errors);

  // Every line reached the file whole: no interleaving inside a line.
  std::ifstream in(dir.File("zel.log"));
  int lines = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.find("worker ") == std::string::npos) continue;
    ++lines;
    EXPECT_TRUE(line.rfind("[info] worker ", 0) == 0 || line.rfind("[warning] worker ", 0) == 0 ||
                line.rfind("[error] worker ", 0) == 0)
        << line;
  }
  EXPECT_EQ(lines, total);
}
