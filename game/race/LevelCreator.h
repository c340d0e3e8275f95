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

  // Clears the play information and fills it for a race of this level with the profile's hero
  // and theme; a level without a road list is logged and keeps an empty one.
  static void PreparePlayInfo(int level);
};

}  // namespace Zel
