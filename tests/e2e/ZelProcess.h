#pragma once
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace E2E {

// What one finished run of the real `zel` program said.
struct ZelRun {
  int exitCode = -1;  // 128 + the signal when one ended it
  std::string out;
  std::string err;
};

std::string ReadAll(const std::filesystem::path& p);
// Lines of text that start with start.
int CountLines(const std::string& text, const std::string& start);

// One run of the real `zel` program, its standard output and error going to files. A process
// still running when this goes is killed and reaped, so a failed test leaves none behind.
class ZelProcess {
 public:
  // Starts zel with the arguments; its output files are folder/tag.out and folder/tag.err.
  ZelProcess(std::vector<std::string> args, const std::filesystem::path& folder,
             const std::string& tag);
  ~ZelProcess();
  ZelProcess(const ZelProcess&) = delete;
  ZelProcess& operator=(const ZelProcess&) = delete;

  bool Started() const { return pid_ > 0; }
  void Signal(int signal) const;
  // What it has written so far.
  std::string Out() const { return ReadAll(out_); }
  std::string Err() const { return ReadAll(err_); }
  // Waits for its end.
  ZelRun Wait();

 private:
  std::filesystem::path out_, err_;
  pid_t pid_ = -1;
  int exitCode_ = -1;
};

// Runs zel with the arguments to its end; tag names the output files in folder.
ZelRun RunZel(std::vector<std::string> args, const std::filesystem::path& folder,
              const std::string& tag);

// A fresh folder of the system's temporary one for the running test case, named after the case
// and the process; removed when it goes, unless asked to keep it after a failure.
class TestFolder {
 public:
  explicit TestFolder(const std::string& prefix, bool keepOnFailure = false);
  ~TestFolder();
  TestFolder(const TestFolder&) = delete;
  TestFolder& operator=(const TestFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
  bool keepOnFailure_;
};

}  // namespace E2E
