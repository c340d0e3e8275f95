#include "game/meta/Lands.h"

#include <optional>

#include "engine/assets/JsonAsset.h"
#include "engine/core/Log.h"
#include "engine/reflect/Json.h"
#include "platform/scenes/DeliveryEx.h"

namespace Zel {

namespace {
std::optional<std::vector<LandConfig>>& Cache() {
  static std::optional<std::vector<LandConfig>> cache;
  return cache;
}
}  // namespace

const std::vector<LandConfig>& Lands::All() {
  auto& cache = Cache();
  if (cache) return *cache;
  cache.emplace();
  for (const auto& file : Lumora::ResourceEx::LoadAll(kFolder, false)) {
    auto json = DeliveryEx::Load<Engine::JsonAsset>(file.path);
    LandConfig land;
    std::string error = json ? Engine::Json::FromJson(json->value, land) : "no content";
    if (!error.empty()) {
      Engine::Log::Error("Land " + file.path + ": " + error);
      continue;
    }
    cache->push_back(std::move(land));
  }
  return *cache;
}

void Lands::ClearCache() {
  Cache().reset();
}

void Lands::Use(std::vector<LandConfig> lands) {
  Cache() = std::move(lands);
}

}  // namespace Zel
