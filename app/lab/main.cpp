// zel-lab: batch races on the game's own code, and their report.
#include <malloc.h>

#include "app/lab/LabOptions.h"
#include "app/lab/LabSweep.h"

int main(int argc, char** argv) {
  // Each race frees its whole scene and the next builds one as large: memory handed back to the
  // system between races only comes back as fresh pages to fault in, so the lab keeps it.
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  Lab::LabOptions options;
  int code = Lab::ParseLabOptions(argc, argv, options);
  if (code >= 0) return code;
  return Lab::RunSweep(options);
}
