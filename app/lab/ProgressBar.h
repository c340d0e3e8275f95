#pragma once
#include <chrono>
#include <cstdio>
#include <string>

namespace Lab {

// A one-line progress bar on a terminal: redrawn in place, at most ten times a second. Off a
// terminal it prints a line at every tenth of the way instead.
class ProgressBar {
 public:
  ProgressBar(FILE* out, int total, bool enabled);
  void Step(int done, const std::string& label);
  void Finish();

 private:
  void Draw(int done, const std::string& label);

  FILE* out_;
  int total_;
  bool enabled_;
  bool terminal_;
  int lastTenth_ = -1;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point lastDraw_;
};

}  // namespace Lab
