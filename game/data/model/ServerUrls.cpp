#include "game/data/model/ServerUrls.h"

#include <chrono>
#include <ctime>

namespace Zel::Model {

std::string ServerUrls::ConfigUrl(const std::string& gameName, int32_t version,
                                  int64_t ticks) const {
  return config + gameName + "/" + std::to_string(version) + "/config.txt?" + std::to_string(ticks);
}

std::string ServerUrls::CrossAdsUrl(int64_t ticks) const {
  return crossAds + "?" + std::to_string(ticks);
}

int64_t LocalTicksNow() {
  // Only a cache-buster for download addresses: it has to change, not to be exact.
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t t = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  const int64_t offsetSeconds = local.tm_gmtoff;
  // Seconds from 0001-01-01 to 1970-01-01.
  constexpr int64_t kEpochSeconds = 62135596800LL;
  const int64_t unixTicks = duration_cast<nanoseconds>(now.time_since_epoch()).count() / 100;
  return (kEpochSeconds + offsetSeconds) * 10000000LL + unixTicks;
}

}  // namespace Zel::Model
