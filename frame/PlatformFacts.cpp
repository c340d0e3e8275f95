#include "frame/PlatformFacts.h"

#include <cstdlib>
#include <filesystem>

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
  if (Engine::Application::IsPlatformFile(path)) return true;
  // The stand-in phone keeps its own storage (cloud files, call records) in the data folder's
  // "sim" folder; it is the device's, not the game's local data.
  std::error_code ec;
  const std::filesystem::path sim = std::filesystem::path(PersistentDataPath()) / "sim";
  return std::filesystem::equivalent(path, sim, ec) && !ec;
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
    // An installed game carries its own index inside its assets: the build tree it came from
    // (which may have moved on, or be gone) is not read.
    std::error_code ec;
    if (std::filesystem::exists(Engine::AssetStore::Root() / "Configs" / "ResourceEx.json", ec))
      dir.clear();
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
