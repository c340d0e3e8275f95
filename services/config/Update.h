#pragma once
#include <cstdint>

#include "engine/reflect/FieldVisitor.h"

namespace Infrastructure {

// Whether the store has a build the player must (Force) or may (Soft) install.
struct Update {
  enum class Mode : int32_t { Null = 0, Soft = 1, Force = 2 };
  Mode mode = Mode::Null;
  ZEL_RECORD(Update, mode)
};

}  // namespace Infrastructure
