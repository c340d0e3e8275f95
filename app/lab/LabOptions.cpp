/*
 * Turns the lab's command line into a LabOptions, or into an exit code that stops the program.
 * CLI11 writes numbers and the folder straight into the options, while the two ranges arrive as
 * text and go through ParseRange afterwards. A bad value ends in Mistake, so the options may be
 * half filled when the result is not -1.
 */
#include "app/lab/LabOptions.h"

#include <cstdio>
#include <regex>

#include <CLI/CLI.hpp>

namespace Lab {

namespace {
// "N" or "A-B", whole numbers from 1, A no greater than B.
bool ParseRange(const std::string& text, uint64_t& first, uint64_t& last) {
  // Nine digits at most keep std::stoull from throwing on an overflow.
  static const std::regex re("^([0-9]{1,9})(?:-([0-9]{1,9}))?$");
  std::smatch m;
  if (!std::regex_match(text, m, re)) return false;
  first = std::stoull(m[1]);
  last = m[2].matched ? std::stoull(m[2]) : first;
  return first >= 1 && first <= last;
}

int Mistake(const std::string& message) {
  std::fprintf(stderr, "zel-lab: %s\n%s\n", message.c_str(), kUsage);
  return 2;
}
}  // namespace

int ParseLabOptions(int argc, const char* const* argv, LabOptions& o) {
  CLI::App cli{
      "zel-lab: plays levels x seeds headless with the autopilot and the bots, writes one "
      "JSON record per race and an HTML report"};
  std::string levels = "1-100";
  std::string seeds = "10";
  bool noReport = false;
  bool quiet = false;
  cli.add_option("--levels", levels, "Levels to play: A-B, or one level (default 1-100)");
  cli.add_option("--seeds", seeds,
                 "Seeds per level: N plays seeds 1..N, A-B plays A..B (default 10)");
  cli.add_option("--out", o.out, "Folder for races.jsonl, report.html and lab.log")->required();
  cli.add_option("--cap", o.race.cap, "Game seconds after which a race ends by the cap (900)");
  cli.add_option("--stall", o.race.stall,
                 "End a race as stalled after this many game seconds without headway (120; 0 off)");
  cli.add_option("--after", o.race.after,
                 "Game seconds the others are watched after the player's finish (20)");
  cli.add_flag("--no-report", noReport, "Write the records only");
  cli.add_flag("--quiet", quiet, "No progress bar");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::printf("%s", cli.help().c_str());
    return 0;
  } catch (const CLI::ParseError& e) {
    return Mistake(e.what());
  }
  uint64_t a = 0, b = 0;
  // Since A <= B, bounding B alone makes both casts to int fit.
  if (!ParseRange(levels, a, b) || b > 100000)
    return Mistake("--levels: expected A-B with 1 <= A <= B, or one level");
  o.firstLevel = static_cast<int>(a);
  o.lastLevel = static_cast<int>(b);
  if (!ParseRange(seeds, a, b)) return Mistake("--seeds: expected N >= 1, or A-B with A <= B");
  // ParseRange gives 10 and 10 for both "10" and "10-10", so the dash decides: the first plays
  // seeds 1 to 10, the second seed 10 alone.
  if (seeds.find('-') == std::string::npos) {
    o.firstSeed = 1;
    o.lastSeed = a;
  } else {
    o.firstSeed = a;
    o.lastSeed = b;
  }
  // Multiplied as doubles because 100,000 levels by 999,999,999 seeds overflows an int; under this
  // limit LabOptions::Races() fits one.
  if (static_cast<double>(o.lastLevel - o.firstLevel + 1) *
          static_cast<double>(o.lastSeed - o.firstSeed + 1) >
      1e7)
    return Mistake("too many races (at most 10,000,000)");
  if (o.out.empty()) return Mistake("--out: a folder is needed");
  // The negated comparison also refuses NaN, which "cap <= 0" would let through.
  if (!(o.race.cap > 0)) return Mistake("--cap: expected a number of seconds above 0");
  if (!(o.race.stall >= 0)) return Mistake("--stall: expected 0 or more seconds");
  if (!(o.race.after >= 0)) return Mistake("--after: expected 0 or more seconds");
  o.report = !noReport;
  o.progress = !quiet;
  return -1;
}

}  // namespace Lab
