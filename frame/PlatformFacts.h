#pragma once
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace Lumora {

// The few facts about the device, the application and the asset store that the frame reads,
// gathered in one place so the frame has a single seam onto the engine's device and asset layers.
class PlatformFacts {
 public:
  static std::string DeviceUniqueIdentifier();
  static std::string PackageIdentifier();
  static std::string ProductName();
  // The application's private data folder and its temporary cache folder (created on demand).
  static std::string PersistentDataPath();
  static std::string TemporaryCachePath();
  // Files of the platform layer kept in the data folder (identifiers, key-value store, log, the
  // stand-in phone's "sim" folder): clearing the game's local data leaves them alone.
  static bool IsPlatformFile(const std::string& path);
  // A JSON asset by path without extension ("Configs/Core"), or none when it is missing or bad.
  static std::optional<nlohmann::json> LoadJsonAsset(const std::string& path);
  // Adds the build's generated assets (the resource index) to the asset store's search roots,
  // once; ZEL_GENERATED_ASSETS in the environment overrides the build's folder.
  static void UseGeneratedAssets();
};

}  // namespace Lumora
