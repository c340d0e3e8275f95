#pragma once
#include <string>

namespace Lab {

// Runs the report script (python3 with matplotlib) on a records file: writes the HTML page and
// the summary next to it. Returns the script's exit status, or -1 when it could not be started.
int RunReportScript(const std::string& records, const std::string& html,
                    const std::string& summary);

// Where the report script is (the source tree's tools/lab-report).
std::string ReportScriptPath();
// The interpreter: $ZEL_PYTHON, else the system's python3.
std::string PythonPath();

}  // namespace Lab
