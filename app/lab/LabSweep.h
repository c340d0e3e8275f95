#pragma once
#include "app/lab/LabOptions.h"

namespace Lab {

// Plays every level x seed of the options in this process, writes races.jsonl (one record a
// line) and lab.log into the output folder, then the report. Returns the exit code.
int RunSweep(const LabOptions& options);

}  // namespace Lab
