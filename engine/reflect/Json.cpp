#include "engine/reflect/Json.h"

namespace Engine {

JsonResult Json::Parse(std::string_view text, JsonLimits limits) {
  JsonResult result;
  if (text.size() > limits.maxBytes) {
    result.error = "JSON text too large: " + std::to_string(text.size()) + " bytes";
    return result;
  }
  bool tooDeep = false;
  auto callback = [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
    if ((event == nlohmann::json::parse_event_t::object_start ||
         event == nlohmann::json::parse_event_t::array_start) &&
        depth >= limits.maxDepth) {
      tooDeep = true;
    }
    // Once too deep, drop everything so the parser stops building the tree.
    return !tooDeep;
  };
  try {
    result.value = nlohmann::json::parse(text.begin(), text.end(), callback, true, false);
  } catch (const std::exception& e) {
    result.error = e.what();
    result.value = nullptr;
    return result;
  }
  if (tooDeep) {
    result.error = "JSON nested deeper than " + std::to_string(limits.maxDepth);
    result.value = nullptr;
  }
  return result;
}

std::string Json::Dump(const nlohmann::json& j, int indent) {
  return j.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace Engine
