/*
 * Fetches a configuration asset's JSON and logs a missing or invalid one; a missing asset comes
 * back as an empty optional, on which ReadAssetInto returns false.
 */
#include "frame/StaticConfig.h"

#include "engine/core/Log.h"
#include "frame/PlatformFacts.h"

namespace Lumora {

std::optional<nlohmann::json> StaticConfigBase::ReadAsset(const std::string& assetName) {
  auto j = PlatformFacts::LoadJsonAsset("Configs/" + assetName);
  if (!j) Engine::Log::Error("Configuration asset not found: Configs/" + assetName);
  return j;
}

void StaticConfigBase::ReportBadAsset(const std::string& assetName, const std::string& error) {
  Engine::Log::Error("Configuration asset Configs/" + assetName + " is not valid: " + error);
}

}  // namespace Lumora
