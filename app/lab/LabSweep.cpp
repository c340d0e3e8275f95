/*
 * Plays the races one after another, level by level and seed by seed, and streams each result to
 * disk as it comes. The output folder and the records file are opened before any game setup, so a
 * bad path costs no racing. The records are closed and checked before the report script reads them
 * by path. A failure in any of these steps, the report included, gives exit code 1.
 */
#include "app/lab/LabSweep.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include <fmt/format.h>

#include "app/lab/ProgressBar.h"
#include "app/lab/ReportScript.h"
#include "engine/core/Log.h"
#include "game/race/stats/LabRace.h"
#include "game/registration/GameRegistration.h"

namespace Lab {

namespace fs = std::filesystem;

int RunSweep(const LabOptions& o) {
  std::error_code ec;
  fs::create_directories(o.out, ec);
  // create_directories also returns false when the folder already exists, so the error code and a
  // directory test decide instead.
  if (ec || !fs::is_directory(o.out)) {
    std::fprintf(stderr, "zel-lab: cannot make the folder %s: %s\n", o.out.c_str(),
                 ec.message().c_str());
    return 1;
  }
  const fs::path dir(o.out);
  const std::string recordsPath = (dir / "races.jsonl").string();
  std::ofstream records(recordsPath, std::ios::trunc);
  if (!records) {
    std::fprintf(stderr, "zel-lab: cannot write %s\n", recordsPath.c_str());
    return 1;
  }
  // The game's log goes to a file: the terminal keeps the progress bar.
  Engine::Log::SetStderr(false);
  Engine::Log::SetStackTraces(false);
  Engine::Log::SetFile((dir / "lab.log").string());

  Zel::RegisterGameLayer();
  Zel::LabRace::Setup();
  ProgressBar bar(stderr, o.Races(), o.progress);
  auto t0 = std::chrono::steady_clock::now();
  int done = 0, capped = 0, stalled = 0, lost = 0, missed = 0, gaugeMissing = 0;
  for (int level = o.firstLevel; level <= o.lastLevel; ++level) {
    for (uint64_t seed = o.firstSeed; seed <= o.lastSeed; ++seed) {
      bar.Step(done, fmt::format("level {} seed {}", level, seed));
      Zel::RaceRecord r = Zel::LabRace::Run(level, seed, o.race);
      // dump() without an indent puts no line breaks in the JSON, which keeps one record to a
      // line.
      records << r.ToJson().dump() << '\n';
      ++done;
      if (r.ending == Zel::RaceRecord::Ending::Cap) ++capped;
      if (r.ending == Zel::RaceRecord::Ending::Stall) ++stalled;
      if (r.ending == Zel::RaceRecord::Ending::Lost) ++lost;
      // Counted per runner, so one race can add several here, while it adds at most one to the
      // ending counters above.
      for (const auto& runner : r.runners) {
        if (runner.MissedLine()) ++missed;
        if (runner.GaugeMissing()) ++gaugeMissing;
      }
    }
  }
  bar.Step(done, "done");
  bar.Finish();
  // Closing flushes what is still buffered; if that fails the stream's fail state is set and the
  // test below catches it, along with any earlier failed write.
  records.close();
  Engine::Log::SetFile("");
  if (!records) {
    std::fprintf(stderr, "zel-lab: writing %s failed\n", recordsPath.c_str());
    return 1;
  }
  // Taken before the report runs, so the time printed leaves the script out.
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  std::printf(
      "%d races in %.1f s: %d ended by the cap, %d stalled, %d with the player lost off the "
      "track, %d finish lines missed, %d runners without a combo gauge on their HUD\n",
      done, wall, capped, stalled, lost, missed, gaugeMissing);
  std::printf("records: %s\n", recordsPath.c_str());
  if (!o.report) return 0;
  const std::string html = (dir / "report.html").string();
  const std::string summary = (dir / "summary.json").string();
  int status = RunReportScript(recordsPath, html, summary);
  if (status != 0) {
    std::fprintf(stderr,
                 "zel-lab: the report failed (%s; it needs python3 with matplotlib, see "
                 "scripts/install-deps.sh)\n",
                 status < 0 ? "python3 did not start" : "see its message above");
    return 1;
  }
  std::printf("report: %s\n", html.c_str());
  return 0;
}

}  // namespace Lab
