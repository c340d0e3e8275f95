#include "engine/util/Md5.h"

// The digest routines themselves, not EVP: the first EVP digest loads OpenSSL's provider tables,
// over a millisecond at every start for a few bytes hashed (the routines are deprecated in
// OpenSSL 3, not removed).
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/md5.h>

namespace Engine {

Md5::Digest Md5::Compute(std::string_view bytes) {
  Digest out{};
  MD5_CTX context;
  MD5_Init(&context);
  MD5_Update(&context, bytes.data(), bytes.size());
  MD5_Final(out.data(), &context);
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
