#pragma once
#include <vector>

#include "frame/ResourceEx.h"
#include "game/meta/LandConfig.h"

namespace Zel {

// The land configurations of the content folder "Game/Lands/", in land id order, loaded once
// and cached. A file that does not read as a land is logged and left out.
class Lands {
 public:
  static constexpr const char* kFolder = "Game/Lands/";

  static const std::vector<LandConfig>& All();
  // Forgets the cache (tests, a changed resource index).
  static void ClearCache();
  // Replaces the cache with these lands (tests).
  static void Use(std::vector<LandConfig> lands);
};

}  // namespace Zel
