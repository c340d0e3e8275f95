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
  // The land whose file bears this first id (not the one at that position); throws
  // std::runtime_error when no land has it.
  static const LandConfig& Get(int id);
  // Forgets the cache (tests, a changed resource index).
  static void ClearCache();
  // Replaces the cache with these lands, their ids their positions (tests).
  static void Use(std::vector<LandConfig> lands);
};

}  // namespace Zel
