#include "frame/PlatformFacts.h"

#include <cstdlib>

#include "engine/assets/AssetStore.h"
#include "engine/assets/JsonAsset.h"
#include "engine/device/Application.h"

namespace Lumora {

std::string PlatformFacts::PersistentDataPath() {
  return Engine::Application::DataPath();
}

std::string PlatformFacts::TemporaryCachePath() {
  return Engine::Application::CachePath();
}

std::string PlatformFacts::DeviceUniqueIdentifier() {
  return Engine::Application::DeviceUniqueIdentifier();
}

bool PlatformFacts::IsPlatformFile(const std::string& path) {
  return Engine::Application::IsPlatformFile(path);
}

std::string PlatformFacts::PackageIdentifier() {
  return Engine::Application::Identifier();
}

std::string PlatformFacts::ProductName() {
  return Engine::Application::ProductName();
}

void PlatformFacts::UseGeneratedAssets() {
  static bool added = [] {
    std::string dir = ZEL_GENERATED_ASSETS;
    if (const char* env = std::getenv("ZEL_GENERATED_ASSETS"); env && *env) dir = env;
    if (!dir.empty()) Engine::AssetStore::AddSearchRoot(dir);
    return true;
  }();
  (void)added;
}

std::optional<nlohmann::json> PlatformFacts::LoadJsonAsset(const std::string& path) {
  UseGeneratedAssets();
  auto asset = Engine::AssetStore::Load<Engine::JsonAsset>(path);
  if (!asset) return std::nullopt;
  return asset->value;
}

}  // namespace Lumora
