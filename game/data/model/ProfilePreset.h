#pragma once
#include <cstdint>

#include "engine/reflect/FieldVisitor.h"

namespace Zel::Model {

// What a new player starts with.
struct ProfilePreset {
  int32_t heroId = 0;
  int32_t themeId = 0;
  int32_t gems = 0;
  int32_t keys = 0;
  ZEL_RECORD(ProfilePreset, heroId, themeId, gems, keys)
};

}  // namespace Zel::Model
