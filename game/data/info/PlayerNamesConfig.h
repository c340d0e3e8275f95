#pragma once
#include <string>
#include <vector>

#include "engine/reflect/FieldVisitor.h"

namespace Zel {

// Names given to the computer runners.
struct PlayerNamesConfig {
  std::vector<std::string> names;
  ZEL_RECORD(PlayerNamesConfig, names)
};

}  // namespace Zel
