/*
 * Checks that messages logged by several threads at once all reach the console's list, each
 * thread's lines in their order, while the main thread runs frames.
 */
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "tests/frame/console/ConsoleFixture.h"

using Lumora::Console;

namespace {
class ConsoleThreadsTest : public ConsoleFixture {};
}  // namespace

// Other threads log while the main thread runs frames that take their messages out.
TEST_F(ConsoleThreadsTest, MessagesFromOtherThreadsAllArrive) {
  Engine::Log::SetStderr(false);
  Console::SetEnabled(true);
  constexpr int kThreads = 4, kEach = 40;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([t] {
      for (int i = 0; i < kEach; ++i)
        Engine::Log::Info("thread " + std::to_string(t) + " line " + std::to_string(i));
    });
  // Runs before the join, so that taking messages out can overlap with the threads adding them.
  Engine::EngineLoop::Get().RunFrames(30);
  for (auto& th : threads) th.join();
  Drain();
  Engine::Log::SetStderr(true);

  for (int t = 0; t < kThreads; ++t) {
    int last = -1;
    for (auto& e : Console::textList) {
      const std::string prefix = "thread " + std::to_string(t) + " line ";
      if (e.text.rfind(prefix, 0) != 0) continue;
      const int i = std::stoi(e.text.substr(prefix.size()));
      EXPECT_EQ(i, last + 1) << "each thread's lines keep their order";
      last = i;
    }
    EXPECT_EQ(last, kEach - 1);
  }
  // The start line plus 4 * 40 messages makes 161. Their texts all differ, so none collapse into a
  // repeat.
  EXPECT_EQ(Console::textList.size(), 1u + kThreads * kEach);
}
