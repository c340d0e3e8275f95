#include "app/lab/ReportScript.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

extern char** environ;

namespace Lab {

std::string ReportScriptPath() {
  return ZEL_LAB_REPORT_SCRIPT;
}

std::string PythonPath() {
  if (const char* env = std::getenv("ZEL_PYTHON"); env && *env) return env;
  // Debian's python3-matplotlib is installed for the system's interpreter, which another
  // python3 earlier on the PATH may hide.
  if (access("/usr/bin/python3", X_OK) == 0) return "/usr/bin/python3";
  return "python3";
}

int RunReportScript(const std::string& records, const std::string& html,
                    const std::string& summary) {
  // Arguments go straight to the program, never through a shell.
  std::string script = ReportScriptPath();
  std::string python = PythonPath();
  std::vector<std::string> args = {python, script, records, "--out", html, "--summary", summary};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, python.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) < 0) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace Lab
