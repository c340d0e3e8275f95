#include "engine/util/Md5.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace Engine {

Md5::Digest Md5::Compute(std::string_view bytes) {
  Digest out{};
  unsigned int length = 0;
  // EVP_Digest only fails when the library cannot allocate its context.
  if (EVP_Digest(bytes.data(), bytes.size(), out.data(), &length, EVP_md5(), nullptr) != 1 ||
      length != out.size())
    throw std::runtime_error("MD5 digest failed");
  return out;
}

std::string Md5::ToHex(const Digest& digest, bool upperCase) {
  const char* digits = upperCase ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string out;
  out.reserve(digest.size() * 2);
  for (uint8_t b : digest) {
    out.push_back(digits[b >> 4]);
    out.push_back(digits[b & 15]);
  }
  return out;
}

std::string Md5::HexUpper(std::string_view bytes) {
  return ToHex(Compute(bytes), true);
}
std::string Md5::HexLower(std::string_view bytes) {
  return ToHex(Compute(bytes), false);
}

}  // namespace Engine
