#include "game/data/model/ServerUrls.h"

#include "frame/DeviceClock.h"

namespace Zel::Model {

std::string ServerUrls::ConfigUrl(const std::string& gameName, int32_t version,
                                  int64_t ticks) const {
  return config + gameName + "/" + std::to_string(version) + "/config.txt?" + std::to_string(ticks);
}

std::string ServerUrls::CrossAdsUrl(int64_t ticks) const {
  return crossAds + "?" + std::to_string(ticks);
}

int64_t LocalTicksNow() {
  // Only a cache-buster for download addresses: it has to change, not to be exact. The device
  // clock (not the wall) keeps runs on the virtual clock repeatable.
  const int64_t unixSeconds = Lumora::DeviceClock::UnixSeconds();
  const int64_t offsetSeconds = Lumora::DeviceClock::UtcOffsetSeconds(unixSeconds);
  // Seconds from 0001-01-01 to 1970-01-01.
  constexpr int64_t kEpochSeconds = 62135596800LL;
  return (kEpochSeconds + offsetSeconds + unixSeconds) * 10000000LL;
}

}  // namespace Zel::Model
