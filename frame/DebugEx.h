#pragma once
#include <map>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace Lumora {

// Debug text of values, records and maps, as the console and the HTTP log show them:
// values as "[text]", collections as "{a b c}", records as "{name[value] other{...}}".
class DebugEx {
 public:
  enum MemberType { Field = 2, Property = 4 };
  static constexpr int kDefaultLevels = 3;

  // Any record with a field list (ZEL_RECORD), value or JSON.
  static std::string GetStringDebug(const nlohmann::json& value, int memberTypes = Field | Property,
                                    int levels = kDefaultLevels);
  // Maps dump as collections of {Key[..] Value[..]} entries.
  template <class K, class V>
  static std::string GetStringDebug(const std::map<K, V>& map, int memberTypes = Field | Property,
                                    int levels = kDefaultLevels) {
    return Entries(map, levels);
  }
  template <class K, class V>
  static std::string GetStringDebug(const std::unordered_map<K, V>& map,
                                    int memberTypes = Field | Property,
                                    int levels = kDefaultLevels) {
    return Entries(map, levels);
  }
  template <class K, class V>
  static std::string GetStringDebug(const std::vector<std::pair<K, V>>& map,
                                    int memberTypes = Field | Property,
                                    int levels = kDefaultLevels) {
    return Entries(map, levels);
  }

 private:
  template <class M>
  static std::string Entries(const M& map, int levels) {
    std::vector<std::string> items;
    for (const auto& [k, v] : map)
      items.push_back(Entry(nlohmann::json(k), nlohmann::json(v), levels - 1));
    return Collection(items);
  }
  static std::string Entry(const nlohmann::json& key, const nlohmann::json& value, int levels);
  static std::string Collection(const std::vector<std::string>& items);
};

}  // namespace Lumora
