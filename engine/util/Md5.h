#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {

// MD5 digests (fingerprints and hashed identifiers, not security).
class Md5 {
 public:
  using Digest = std::array<uint8_t, 16>;

  static Digest Compute(std::string_view bytes);
  // 32 hexadecimal digits, two per byte, first byte first.
  static std::string HexUpper(std::string_view bytes);
  static std::string HexLower(std::string_view bytes);
  static std::string ToHex(const Digest& digest, bool upperCase);
};

}  // namespace Engine
