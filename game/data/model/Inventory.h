#pragma once
#include <cstdint>
#include <vector>

#include "engine/reflect/FieldVisitor.h"

namespace Zel::Model {

// Cumulative first-place win counts at which each inventory step is reached.
struct Inventory {
  std::vector<int32_t> neededWinsCount;
  ZEL_RECORD(Inventory, neededWinsCount)
};

}  // namespace Zel::Model
