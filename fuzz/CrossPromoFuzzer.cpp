// The cross-promotion list the game server sends at every start.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/reflect/Json.h"
#include "platform/crosspromo/CrossAdsConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    Engine::Log::SetStderr(false);  // millions of refused inputs say so
    Engine::Log::SetStackTraces(false);
    return true;
  }();
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Zel::CrossAdsConfig::CrossAdsList list;
  (void)Engine::Json::ReadInto(text, list);
  Zel::CrossAdsConfig config;
  (void)Engine::Json::ReadInto(text, config);
  return 0;
}
