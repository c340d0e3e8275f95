#pragma once
#include <cstdint>
#include <string>

#include "engine/reflect/FieldVisitor.h"

namespace Zel {

// Which promoted games may play and on which player levels. The record lives in the game's
// configuration (stored and downloaded with it); the cross-promotion reaches it through
// CrossAdsHost. A remote record is taken only when `adcross` is above 0.
struct CrossAdsSettings {
  int32_t adcross = 0;
  int32_t minLevel = 4;
  int32_t interval = 3;
  std::string names;
  ZEL_RECORD(CrossAdsSettings, adcross, minLevel, interval, names)
};

}  // namespace Zel
