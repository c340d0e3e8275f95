#pragma once

namespace Engine {

// Silences the process's standard error for its lifetime, for C libraries that print to it
// directly (ALSA while a missing sound card is probed). Keep it short: whatever another thread
// writes to standard error meanwhile is dropped too (the log file and the console still get it).
class QuietStderr {
 public:
  QuietStderr();
  ~QuietStderr();
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

}  // namespace Engine
