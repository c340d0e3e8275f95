/*
 * Shows how many races are done, choosing between two styles by whether the stream is a terminal.
 * Step decides if a draw is due, by time or by tenths, and Draw formats the line.
 */
#include "app/lab/ProgressBar.h"

#include <unistd.h>

namespace Lab {

// A total of at least 1 keeps the divisions valid, and a last draw set one second back lets the
// first Step draw at once.
ProgressBar::ProgressBar(FILE* out, int total, bool enabled)
    : out_(out),
      total_(total > 0 ? total : 1),
      enabled_(enabled),
      terminal_(isatty(fileno(out)) != 0),
      start_(std::chrono::steady_clock::now()),
      lastDraw_(start_ - std::chrono::seconds(1)) {}

void ProgressBar::Step(int done, const std::string& label) {
  if (!enabled_) return;
  auto now = std::chrono::steady_clock::now();
  if (terminal_) {
    // The last step skips the time limit, so the bar ends full.
    if (done < total_ && now - lastDraw_ < std::chrono::milliseconds(100)) return;
    lastDraw_ = now;
    Draw(done, label);
    return;
  }
  // With 250 races, 24 done gives 0 and 25 gives 1.
  int tenth = done * 10 / total_;
  if (tenth == lastTenth_) return;
  lastTenth_ = tenth;
  Draw(done, label);
}

void ProgressBar::Draw(int done, const std::string& label) {
  constexpr int kWidth = 30;
  int filled = done * kWidth / total_;
  double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  std::string bar(static_cast<size_t>(filled), '#');
  bar.append(static_cast<size_t>(kWidth - filled), '.');
  std::fprintf(out_, "%s[%s] %d/%d races  %-18s %5.1f s%s", terminal_ ? "\r" : "", bar.c_str(),
               done, total_, label.c_str(), elapsed, terminal_ ? "\x1b[K" : "\n");
  std::fflush(out_);
}

void ProgressBar::Finish() {
  if (enabled_ && terminal_) std::fprintf(out_, "\n");
  std::fflush(out_);
}

}  // namespace Lab
