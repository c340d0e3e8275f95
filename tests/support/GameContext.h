#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/TestContext.h"

namespace TestSupport {

// A test context for game code: every layer's component types registered, physics in the loop,
// the null presentation (drawing, the input slot, silent audio; installed once per test
// program), the built-in content with its index, random numbers seeded with 1, and the log's
// lines and errors collected.
class GameContext : public TestContext {
 public:
  GameContext();
  explicit GameContext(Options options);
  ~GameContext();

  void Frames(int n);
  void Seconds(double s);
  // Frames until done() holds or the game seconds are up; whether it held.
  bool Until(const std::function<bool()>& done, double seconds);
  bool Logged(const std::string& line) const;

  std::vector<std::string> errors;
  std::vector<std::string> logged;

 private:
  uint64_t logId_ = 0;
};

}  // namespace TestSupport
