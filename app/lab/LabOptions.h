#pragma once
#include <cstdint>
#include <string>

#include "game/race/stats/LabRace.h"

namespace Lab {

// What zel-lab was asked to do.
struct LabOptions {
  int firstLevel = 1;
  int lastLevel = 100;
  uint64_t firstSeed = 1;
  uint64_t lastSeed = 10;
  std::string out;
  Zel::LabRace::Settings race;
  bool report = true;
  bool progress = true;

  int Races() const {
    return (lastLevel - firstLevel + 1) * static_cast<int>(lastSeed - firstSeed + 1);
  }
};

inline constexpr const char* kUsage =
    "usage: zel-lab --levels A-B --seeds N|A-B --out DIR [--cap S] [--stall S] [--after S] "
    "[--no-report] [--quiet]";

// Parses the command line. Returns an exit code when the program should stop at once (0 after
// --help, 2 for a mistake, with the usage line on stderr), or -1 to go on.
int ParseLabOptions(int argc, const char* const* argv, LabOptions& out);

}  // namespace Lab
