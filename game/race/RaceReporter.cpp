#include "game/race/RaceReporter.h"

#include <cstdio>

namespace Zel {

namespace {
int reported = 0;
}  // namespace

void RaceReporter::Report(const RaceResult& result) {
  const std::string line = result.ToJson();
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
  ++reported;
  if (onReported) onReported(line);
}

int RaceReporter::Reported() {
  return reported;
}

void RaceReporter::Reset() {
  reported = 0;
  onReported = nullptr;
}

}  // namespace Zel
