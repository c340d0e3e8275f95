#pragma once
#include <cstdint>
#include <string>

#include "engine/reflect/FieldVisitor.h"

namespace Zel::Model {

// Where the configuration text and the cross-promotion list come from (asset only).
struct ServerUrls {
  // Base of the configuration download, ending in "/".
  std::string config;
  // Full address of the cross-promotion list.
  std::string crossAds;

  // config + gameName + "/" + version + "/config.txt?" + ticks; ticks change on every request so
  // that no cache answers.
  std::string ConfigUrl(const std::string& gameName, int32_t version, int64_t ticks) const;
  std::string CrossAdsUrl(int64_t ticks) const;

  ZEL_RECORD(ServerUrls, config, crossAds)
};

// The local date and time as 100-nanosecond ticks since 1 January of year 1.
int64_t LocalTicksNow();

}  // namespace Zel::Model
