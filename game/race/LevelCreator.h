#pragma once
#include <vector>

namespace Zel {

// Decides which road sections a level has: a hand-made record when one exists, otherwise a
// list drawn from the difficulty curves with a generator seeded by the level number.
class LevelCreator {
 public:
  // A list read round and round: Next first advances the cursor, then reads.
  struct IndexedList {
    std::vector<int> items;
    int index = 0;
    // Throws std::runtime_error for an empty list.
    int Next();
  };

  // Road ids of a level; throws std::runtime_error when a needed difficulty pool is empty.
  static std::vector<int> SelectRoads(int level);
};

}  // namespace Zel
