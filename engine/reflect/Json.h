#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Engine {

// Parsing of text that may come from outside: depth and size are capped, a parse error is an
// error value, never an exception that escapes.
struct JsonLimits {
  int maxDepth = 128;
  size_t maxBytes = 64 * 1024 * 1024;
};

struct JsonResult {
  nlohmann::json value;
  std::string error;  // empty when the text parsed
  bool Ok() const { return error.empty(); }
};

class Json {
 public:
  static JsonResult Parse(std::string_view text, JsonLimits limits = {});

  // Reads a record from text: on any failure the record is left untouched and the error returned.
  template <class T>
  static std::string ReadInto(std::string_view text, T& record, JsonLimits limits = {}) {
    JsonResult r = Parse(text, limits);
    if (!r.Ok()) return r.error;
    return FromJson(r.value, record);
  }
  template <class T>
  static std::string FromJson(const nlohmann::json& j, T& record) {
    try {
      T copy = record;
      j.get_to(copy);
      record = std::move(copy);
      return {};
    } catch (const std::exception& e) {
      return e.what();
    }
  }
  template <class T>
  static std::string Write(const T& record, int indent = -1) {
    nlohmann::json j = record;
    return Dump(j, indent);
  }
  // Dumps with invalid UTF-8 replaced rather than throwing.
  static std::string Dump(const nlohmann::json& j, int indent = -1);
};

}  // namespace Engine
