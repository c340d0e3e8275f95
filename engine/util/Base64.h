#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// Standard Base64 (alphabet A-Z a-z 0-9 + /, '=' padding).
class Base64 {
 public:
  static std::string Encode(std::span<const uint8_t> bytes);
  static std::string Encode(std::string_view bytes);
  // None when the text is not padded Base64 (wrong length, a foreign character, '=' inside).
  static std::optional<std::vector<uint8_t>> Decode(std::string_view text);
  static std::optional<std::string> DecodeToString(std::string_view text);
};

}  // namespace Engine
