#pragma once
// Asset references in field lists: a component field `std::shared_ptr<Material> material;`
// reads and writes as the asset's path ("Materials/Road"), or null for none. Reading loads the
// asset through the store; a missing asset is an error (the field keeps its value). Cloning
// copies the pointer, so shared assets stay shared.
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetStore.h"

namespace Engine {
template <class T>
concept AssetType = requires(T t) {
  AssetLoader<T>::Extensions();
  { t.name } -> std::convertible_to<std::string>;
};
}  // namespace Engine

namespace nlohmann {
template <class T>
struct adl_serializer<std::shared_ptr<T>, std::enable_if_t<Engine::AssetType<T>>> {
  static void to_json(json& j, const std::shared_ptr<T>& asset) {
    if (asset)
      j = asset->name;
    else
      j = nullptr;
  }
  static void from_json(const json& j, std::shared_ptr<T>& asset) {
    if (j.is_null()) {
      asset = nullptr;
      return;
    }
    const std::string& path = j.get_ref<const std::string&>();
    std::shared_ptr<T> loaded = Engine::AssetStore::Load<T>(path);
    if (!loaded) throw std::runtime_error("no asset '" + path + "'");
    asset = std::move(loaded);
  }
};
}  // namespace nlohmann
