#pragma once
#include <string>

#include <nlohmann/json.hpp>

namespace Engine {

// A parsed JSON file (configuration assets). Parsing is depth- and size-capped.
struct JsonAsset {
  std::string name;  // the asset path
  nlohmann::json value;
};

}  // namespace Engine
