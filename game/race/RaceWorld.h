#pragma once

namespace Zel {

// A clean engine for the next race run on its own (the lab, the pinned hashes, benchmarks):
// virtual clock, headless presentation, default physics in a world that plays as in a fresh
// process, and no screens, track or runners left from an earlier race.
class RaceWorld {
 public:
  static void Fresh();
};

}  // namespace Zel
