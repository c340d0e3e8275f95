#include "app/lab/ReportScript.h"

#include <spawn.h>
#include <sys/wait.h>

#include <vector>

extern char** environ;

namespace Lab {

std::string ReportScriptPath() {
  return ZEL_LAB_REPORT_SCRIPT;
}

int RunReportScript(const std::string& records, const std::string& html,
                    const std::string& summary) {
  // Arguments go straight to the program, never through a shell.
  std::string script = ReportScriptPath();
  std::vector<std::string> args = {"python3", script, records, "--out", html, "--summary", summary};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, "python3", nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) < 0) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace Lab
