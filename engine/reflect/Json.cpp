#include "engine/reflect/Json.h"

namespace Engine {

namespace {
// True when no array or object opens inside maxDepth others. Brackets inside strings do not
// count, as the parser sees them; on a malformed text the answer may be wrong only past the
// point where the parser itself would stop.
bool WithinDepth(std::string_view text, int maxDepth) {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (depth >= maxDepth) return false;
      ++depth;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return true;
}
}  // namespace

JsonResult Json::Parse(std::string_view text, JsonLimits limits) {
  JsonResult result;
  if (text.size() > limits.maxBytes) {
    result.error = "JSON text too large: " + std::to_string(text.size()) + " bytes";
    return result;
  }
  // Texts plainly within the depth (every asset) are parsed without a call per value, which
  // costs a fifth of the time; the others go through the guarded parse below.
  if (WithinDepth(text, limits.maxDepth)) {
    try {
      result.value = nlohmann::json::parse(text.begin(), text.end(), nullptr, true, false);
    } catch (const std::exception& e) {
      result.error = e.what();
      result.value = nullptr;
    }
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
