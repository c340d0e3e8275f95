/*
 * Writes each race result as one line to standard output, counts it and hands the same text to the
 * listener.
 */
#include "game/race/RaceReporter.h"

#include <cstdio>

#include "engine/core/ProcessReset.h"

namespace Zel {

namespace {
int reported = 0;
}  // namespace

void RaceReporter::Report(const RaceResult& result) {
  const std::string line = result.ToJson();
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
  ++reported;
  // Called last, so a listener that asks Reported already finds this race counted.
  if (onReported) onReported(line);
}

int RaceReporter::Reported() {
  return reported;
}

void RaceReporter::Reset() {
  reported = 0;
  onReported = nullptr;
}

namespace {
// A run's count and its listener are the run's own.
const Engine::ResetHook resetHook(Engine::ProcessReset::Layer::Game,
                                  Engine::ProcessReset::Depth::Process, "race-reporter",
                                  RaceReporter::Reset);
}  // namespace

}  // namespace Zel
