#pragma once
#include "platform/crosspromo/CrossAdsSettings.h"

namespace Zel::Model {

// The cross-promotion switches belong to the platform's cross-promotion; the configuration
// keeps them under this name (the same JSON members).
using AdCross = CrossAdsSettings;

}  // namespace Zel::Model
