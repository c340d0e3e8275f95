#pragma once
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/reflect/Json.h"
#include "frame/StorageEx.h"

namespace Lumora {

// Base of every configuration asset: a data version and the asset's name, which together key
// the asset's stored data record.
class StaticConfigBase {
 public:
  virtual ~StaticConfigBase() = default;
  int version = 1;
  // The asset's file name in the store (set when it is loaded).
  std::string name;

  // Runs once, right after the asset is loaded by Instance.
  virtual void OnInitialize() {}

  // The JSON of "Configs/" + assetName from the built-in asset store, or none (logged).
  static std::optional<nlohmann::json> ReadAsset(const std::string& assetName);
  // Reads the asset into a record; a missing or bad asset leaves the record's defaults (logged).
  template <class R>
  static bool ReadAssetInto(const std::string& assetName, R& record) {
    auto j = ReadAsset(assetName);
    if (!j) return false;
    std::string error = Engine::Json::FromJson(*j, record);
    if (!error.empty()) {
      ReportBadAsset(assetName, error);
      return false;
    }
    if constexpr (std::is_base_of_v<StaticConfigBase, R>) {
      auto v = j->find("version");
      if (v != j->end() && v->is_number_integer()) record.version = v->template get<int>();
    }
    return true;
  }

 private:
  static void ReportBadAsset(const std::string& assetName, const std::string& error);
};

// A configuration asset of type T loaded from "Configs/" + FILENAME::kAssetName. FILENAME exists
// so that two classes of the same short name can load different assets; usually it is T.
// T (or FILENAME) declares: static constexpr const char* kAssetName = "Name";
template <class T, class FILENAME = T>
class StaticConfig : public StaticConfigBase {
 public:
  static inline std::shared_ptr<T> instance;

  static T& Instance() {
    if (!instance) {
      auto loaded = std::make_shared<T>();
      ReadAssetInto(FILENAME::kAssetName, *loaded);
      loaded->name = FILENAME::kAssetName;
      instance = loaded;
      loaded->OnInitialize();
    }
    return *instance;
  }

  // Stored under the asset's name followed by its version ("Config3").
  template <class D>
  static void SaveData(const D& data) {
    StorageEx::SetObject<D>(StorageKey(), data);
  }
  template <class D>
  static D LoadData(const D& defauleObj) {
    return StorageEx::GetObject<D>(StorageKey(), defauleObj);
  }
  static std::string StorageKey() {
    T& t = Instance();
    return t.name + std::to_string(t.version);
  }
};

}  // namespace Lumora
