/*
 * Runs the game binary as a child process for the end-to-end tests, with its output in files that
 * can be read while it still runs. The constructor spawns the child, and Wait reaps it and turns
 * its status into an exit code. pid_ ties them together: it is above zero only while there is a
 * child to signal or reap.
 */
#include "ZelProcess.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

extern char** environ;

namespace E2E {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

int CountLines(const std::string& text, const std::string& start) {
  std::istringstream in(text);
  int n = 0;
  for (std::string line; std::getline(in, line);) n += line.rfind(start, 0) == 0;
  return n;
}

ZelProcess::ZelProcess(std::vector<std::string> args, const fs::path& folder,
                       const std::string& tag)
    : out_(folder / (tag + ".out")), err_(folder / (tag + ".err")) {
  args.insert(args.begin(), ZEL_BINARY);
  std::vector<char*> argv;
  // The pointers lead into the strings of args, so args must not change between here and the
  // spawn.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int rc = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) pid_ = -1;
  EXPECT_EQ(rc, 0) << "zel did not start: " << ZEL_BINARY;
}

ZelProcess::~ZelProcess() {
  if (!Started()) return;
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
}

void ZelProcess::Signal(int signal) const {
  if (Started()) kill(pid_, signal);
}

ZelRun ZelProcess::Wait() {
  if (Started()) {
    int status = 0;
    waitpid(pid_, &status, 0);
    // A child ended by SIGKILL (9) gives 128 + 9 = 137, as a shell would report it.
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    // Once reaped, the id may go to another process; forgetting it keeps Signal and the destructor
    // from hitting that one, and lets a second Wait return the stored code.
    pid_ = -1;
  }
  return {exitCode_, Out(), Err()};
}

ZelRun RunZel(std::vector<std::string> args, const fs::path& folder, const std::string& tag) {
  return ZelProcess(std::move(args), folder, tag).Wait();
}

TestFolder::TestFolder(const std::string& prefix, bool keepOnFailure)
    : keepOnFailure_(keepOnFailure) {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  path_ = fs::temp_directory_path() /
          (prefix + "-" + std::to_string(getpid()) + (test ? std::string("-") + test->name() : ""));
  fs::remove_all(path_);
  fs::create_directories(path_);
}

TestFolder::~TestFolder() {
  if (keepOnFailure_ && ::testing::Test::HasFailure()) return;
  // The error_code form keeps a failed removal from throwing out of a destructor.
  std::error_code ec;
  fs::remove_all(path_, ec);
}

}  // namespace E2E
