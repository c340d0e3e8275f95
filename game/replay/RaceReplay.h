#pragma once
#include <memory>
#include <string>

namespace Engine {
class Clock;
struct RunOptions;
}  // namespace Engine

namespace Zel {

// Recording and playing races. Every race is recorded from the moment its track is laid out:
// the state it was built from, the run's clock read once per frame (every call within a frame
// sees the frame's reading, so real-time waits resolve the same way when played again), and the
// press record the player's runner acted on at every physics step; when the player's runner
// finishes, the recording is written to the data folder's "replays" folder, which keeps the last
// kKept. Playing builds the race from the same state and feeds the same readings and presses
// back, so the same build and content give the same race, result line and physics hash.
class RaceReplay {
 public:
  static constexpr int kKept = 20;

  // Wraps the run's clock for recording the races of this run.
  static std::unique_ptr<Engine::Clock> Record(std::unique_ptr<Engine::Clock> clock);
  // Reads and checks a recording, sets the run's options from it and returns the clock that
  // plays it (its input is installed too); nullptr with the reason when it is refused.
  static std::unique_ptr<Engine::Clock> Play(const std::string& path, Engine::RunOptions& o,
                                             std::string& error);
  // The race's result line, when its finish was not seen otherwise: saves the recording, or
  // keeps the line to compare with it when playing.
  static void OnRaceFinished(const std::string& resultLine);
  static bool Recording();
  static bool Playing();
  // After a replay: 0 when the race came out as recorded, else 1 with the reason.
  static int Outcome(std::string& message);
  // The physics hash so far (every body's state after every frame).
  static std::string HashText();

  // "replay last" in the developer console: plays the newest recording in a new process.
  static void ReplayLast();
  // The newest recording with its name, for the shared log; empty when there is none.
  static std::string LastRecordingForLog();
  // Keeps the newest kKept recordings of a folder.
  static void KeepNewest(const std::string& folder);

  static std::string Folder();
  // The newest recording in the folder, or empty.
  static std::string LastPath();
  // Forgets everything (tests).
  static void Reset();
};

}  // namespace Zel
