/*
 * Parses the land files on the first call to All and keeps them in a cache, beside a parallel list
 * of file ids that Get searches. The two lists are filled, cleared and replaced together. All and
 * Get return references into the cache, so callers must not keep them across ClearCache or Use.
 */
#include "game/meta/Lands.h"

#include <optional>
#include <stdexcept>
#include <string>

#include "engine/assets/JsonAsset.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessReset.h"
#include "engine/reflect/Json.h"
#include "platform/scenes/DeliveryEx.h"

namespace Zel {

namespace {
std::optional<std::vector<LandConfig>>& Cache() {
  static std::optional<std::vector<LandConfig>> cache;
  return cache;
}
// The first id of each cached land's file, in the same order.
std::vector<int>& Ids() {
  static std::vector<int> ids;
  return ids;
}
}  // namespace

const std::vector<LandConfig>& Lands::All() {
  auto& cache = Cache();
  if (cache) return *cache;
  // The cache counts as filled from here on, so a folder that yields no lands is not read again
  // until the cache is cleared.
  cache.emplace();
  Ids().clear();
  for (const auto& file : Lumora::ResourceEx::LoadAll(kFolder, false)) {
    auto json = DeliveryEx::Load<Engine::JsonAsset>(file.path);
    LandConfig land;
    std::string error = json ? Engine::Json::FromJson(json->value, land) : "no content";
    if (!error.empty()) {
      Engine::Log::Error("Land " + file.path + ": " + error);
      continue;
    }
    cache->push_back(std::move(land));
    // An id is added only for a land that was kept, so ids[i] still belongs to all[i] after a
    // skipped file.
    Ids().push_back(file.Id());
  }
  return *cache;
}

const LandConfig& Lands::Get(int id) {
  const auto& all = All();
  const auto& ids = Ids();
  for (size_t i = 0; i < all.size() && i < ids.size(); ++i)
    if (ids[i] == id) return all[i];
  throw std::runtime_error("no land with id " + std::to_string(id));
}

void Lands::ClearCache() {
  Cache().reset();
  Ids().clear();
}

void Lands::Use(std::vector<LandConfig> lands) {
  Ids().clear();
  for (size_t i = 0; i < lands.size(); ++i) Ids().push_back(static_cast<int>(i));
  Cache() = std::move(lands);
}

namespace {
// The lands' configurations are read again.
void ResetLands() {
  Lands::ClearCache();
}
const Engine::ResetHook resetHook(Engine::ProcessReset::Layer::Game,
                                  Engine::ProcessReset::Depth::Process, "lands", ResetLands);
}  // namespace

}  // namespace Zel
