#pragma once
#include <cstdint>
#include <string>

#include "engine/reflect/FieldVisitor.h"

namespace Zel::Model {

// Cross-promotion switches; a remote record is taken only when `adcross` is above 0.
struct AdCross {
  int32_t adcross = 0;
  int32_t minLevel = 4;
  int32_t interval = 3;
  std::string names;
  ZEL_RECORD(AdCross, adcross, minLevel, interval, names)
};

}  // namespace Zel::Model
