#pragma once
#include <cstddef>
#include <string>

#include "engine/reflect/FieldVisitor.h"
#include "frame/StaticConfig.h"

namespace Lumora {

// How long and how much the game waits for outside servers ("Configs/HttpConfig"). Every
// transfer has a connect bound, a total wall-clock bound and a body cap, so a server that
// accepts and then stalls, drips or never stops costs a known few seconds and megabytes.
class HttpConfig : public StaticConfig<HttpConfig> {
 public:
  static constexpr const char* kAssetName = "HttpConfig";

  double connectTimeoutSeconds = 3;
  // Text requests: the boot downloads, the tracker calls, the remote configuration.
  double textTimeoutSeconds = 5;
  size_t maxTextBytes = size_t{4} << 20;
  // Promotion videos are larger and fetched in the background.
  double videoTimeoutSeconds = 120;
  size_t maxVideoBytes = size_t{64} << 20;
  // The log keeps an answer's length and at most this much of its start.
  size_t logPrefixChars = 160;
  ZEL_RECORD(HttpConfig, version, connectTimeoutSeconds, textTimeoutSeconds, maxTextBytes,
             videoTimeoutSeconds, maxVideoBytes, logPrefixChars)

  // The start of an answer for the log: at most logPrefixChars, control characters shown as
  // '.', and the length when it was cut.
  static std::string LogPrefix(const std::string& body);
};

}  // namespace Lumora
