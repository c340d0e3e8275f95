/*
 * Carries three level thresholds as part of DynamicModel, so a downloaded configuration can move
 * them without a new build.
 */
#pragma once
#include <cstdint>

#include "engine/reflect/FieldVisitor.h"

namespace Zel::Model {

struct UnlockFeatures {
  int32_t bundleLockLevel = 4;
  int32_t landUnlockLevel = 15;
  int32_t shopUnlockLevel = 5;
  ZEL_RECORD(UnlockFeatures, bundleLockLevel, landUnlockLevel, shopUnlockLevel)
};

}  // namespace Zel::Model
