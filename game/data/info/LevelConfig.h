#pragma once
#include <vector>

#include "engine/reflect/FieldVisitor.h"

namespace Zel {

// A hand-made level: its road ids, used as they stand when not empty.
struct LevelConfig {
  std::vector<int> roads;
  ZEL_RECORD(LevelConfig, roads)
};

}  // namespace Zel
