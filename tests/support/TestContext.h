#pragma once
#include <filesystem>
#include <string>

namespace TestSupport {

// One case's process, as a value: made, it returns the process-wide state of every layer the
// test program links to a fresh start (Engine::ProcessReset) on the virtual clock, with a private
// empty data folder; destroyed, it leaves nothing behind for the next case. One per test, or one
// per row of a table, in a block of its own.
class TestContext {
 public:
  struct Options {
    // The virtual clock's frame length in seconds (the engine's default when 0).
    double frameSeconds = 0;
    // A private data folder in RunOptions::dataDir, removed at the end.
    bool dataFolder = true;
    // Names the folder, for whoever looks in the temporary folder after a crash.
    std::string name = "test";
  };

  TestContext();
  explicit TestContext(Options options);
  ~TestContext();
  TestContext(const TestContext&) = delete;
  TestContext& operator=(const TestContext&) = delete;

  // Everything a process keeps in memory is forgotten; files and settings stay (a restart).
  void NewProcess();

  std::filesystem::path dataDir;

 private:
  Options options_;
  std::string previousDataDir_;
};

}  // namespace TestSupport
