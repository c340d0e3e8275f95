#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace Zel {

// Downloads the promoted videos in the background, each once, into the data folder: from 10
// seconds after start, one file at a time in rotation; once every allowed entry is on the device
// it looks again every 15 seconds (the list or the allowed names may change).
class CrossAdsCache : public Engine::Component {
 public:
  static constexpr const char* kObjectName = "ZelCrossAdCache";
  // Below the data folder, so a listed name can never replace one of the game's own files.
  static constexpr const char* kFolder = "CrossAds";
  static constexpr double kFirstPassDelay = 10;
  static constexpr double kRecheckSeconds = 15;
  // A hung server must not stop the cache for good: downloads are bounded by HttpConfig.

  // The hidden object carrying the cache (kept across scene loads); made once.
  static CrossAdsCache* Create();

  // The cache file's name for a video address: its last path segment, with any character
  // outside letters, digits, '.', '-' and '_' replaced; a hash of the address when that leaves
  // no usable name. Empty for an empty address.
  static std::string FileName(const std::string& videoUrl);
  // Full path of the cache file (empty when the address has no file name).
  static std::string CachePath(const std::string& videoUrl);
  static bool IsCached(const std::string& videoUrl);

  // Answers with the cache file's path: at once when the file is there, else after downloading
  // it; none when the download failed.
  static Engine::Task<std::optional<std::string>> Fetch(std::string videoUrl);

  // Downloads started so far (the rotation position).
  uint32_t Counter() const { return counter_; }

  void OnStart() override;
  void OnDestroy() override;

 private:
  Engine::Routine Run();
  uint32_t counter_ = 0;
};

}  // namespace Zel
