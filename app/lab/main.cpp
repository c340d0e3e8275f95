// zel-lab: batch races on the game's own code, and their report.
#include "app/lab/LabOptions.h"
#include "app/lab/LabSweep.h"

int main(int argc, char** argv) {
  Lab::LabOptions options;
  int code = Lab::ParseLabOptions(argc, argv, options);
  if (code >= 0) return code;
  return Lab::RunSweep(options);
}
