#pragma once
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace Infrastructure {

// Writes the local copy of the profile on its own thread, so a save never waits for the disk in
// the middle of a frame. At most one write is in flight; a save handed in meanwhile replaces any
// older one still waiting, so the newest state is what lands.
class ProfileWriter {
 public:
  // What the last finished write did, for the main thread to report.
  struct Outcome {
    uint64_t written = 0;  // writes finished (failed ones included)
    std::string error;     // of the last finished write; empty when it landed
  };

  static ProfileWriter& Get();
  ~ProfileWriter();

  void Submit(std::string fullPath, std::vector<uint8_t> bytes);
  // Waits until every write handed in has finished (quit, pause, tests).
  void Flush();
  Outcome LastOutcome();

 private:
  struct Job {
    std::string path;
    std::vector<uint8_t> bytes;
  };
  void Run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::optional<Job> pending_;
  bool busy_ = false;
  bool stop_ = false;
  Outcome outcome_;
  std::thread thread_;
};

}  // namespace Infrastructure
