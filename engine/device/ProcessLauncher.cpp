/*
 * Starts child processes with posix_spawnp, without a shell in between. The detached form goes
 * through the plain one in quiet mode, so both share the same argument check and error text. It
 * then gives the child's id to a background thread that waits for its end, while the plain form
 * leaves that wait to its caller.
 */
#include "engine/device/ProcessLauncher.h"

#include <spawn.h>
#include <sys/wait.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <thread>

#include "engine/core/Log.h"

extern char** environ;

namespace Engine {

pid_t ProcessLauncher::Spawn(const std::vector<std::string>& argv, std::string* error, bool quiet) {
  if (argv.empty() || argv[0].empty()) {
    if (error) *error = "no program given";
    return -1;
  }
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  // These pointers borrow the strings in argv, which must stay unchanged until the spawn returns;
  // the null pushed after them ends the list.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (quiet) {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  }
  const int rc = posix_spawnp(&pid, argv[0].c_str(), &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawnp returns the error number itself, so the text comes from rc and not from errno.
  if (rc != 0) {
    if (error) *error = std::strerror(rc);
    return -1;
  }
  return pid;
}

bool ProcessLauncher::SpawnDetached(const std::vector<std::string>& argv, std::string* error) {
  const pid_t pid = Spawn(argv, error, true);
  if (pid < 0) return false;
  // Reap the child so it never lingers as a zombie; the opener usually exits at once.
  std::thread([pid, what = argv.size() > 1 ? argv[0] + " " + argv[1] : argv[0]] {
    // Zero decodes as a normal exit with code 0, so a wait that fails for a reason other than
    // EINTR logs nothing.
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
      Log::Info(fmt::format("{} ended with exit code {}", what, WEXITSTATUS(status)));
  }).detach();
  return true;
}

}  // namespace Engine
