/*
 * Converts between bytes and padded Base64 text using OpenSSL's block functions, adding the strict
 * input checks and length corrections they leave to the caller. Malformed text yields nullopt,
 * while empty text decodes to an empty result.
 */
#include "engine/util/Base64.h"

#include <openssl/evp.h>

namespace Engine {

namespace {
bool IsAlphabet(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
         c == '/';
}
}  // namespace

std::string Base64::Encode(std::span<const uint8_t> bytes) {
  if (bytes.empty()) return {};
  // Every started group of 3 bytes takes 4 characters, plus one for the terminating NUL that
  // OpenSSL writes: 4 bytes need 8 + 1. The resize below cuts the NUL off.
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(),
                                static_cast<int>(bytes.size()));
  out.resize(n < 0 ? 0 : static_cast<size_t>(n));
  return out;
}

std::string Base64::Encode(std::string_view bytes) {
  return Encode(
      std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

std::optional<std::vector<uint8_t>> Base64::Decode(std::string_view text) {
  if (text.empty()) return std::vector<uint8_t>{};
  if (text.size() % 4 != 0) return std::nullopt;
  // At most two trailing '=' count as padding; one anywhere else fails the alphabet check, as in
  // "A=A=".
  size_t padding = 0;
  if (text.back() == '=') ++padding;
  if (text.size() >= 2 && text[text.size() - 2] == '=') ++padding;
  // OpenSSL skips blanks and stops at odd places on its own; validate strictly first.
  for (size_t i = 0; i + padding < text.size(); ++i)
    if (!IsAlphabet(text[i])) return std::nullopt;
  // Sized for the unpadded case: "TQ==" gets 3 bytes, OpenSSL reports 3, and removing 2 for
  // padding leaves the single byte 'M'.
  std::vector<uint8_t> out(text.size() / 4 * 3);
  const int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                static_cast<int>(text.size()));
  if (n < 0 || static_cast<size_t>(n) < padding) return std::nullopt;
  // EVP_DecodeBlock counts the padding as decoded zero bytes.
  out.resize(static_cast<size_t>(n) - padding);
  return out;
}

std::optional<std::string> Base64::DecodeToString(std::string_view text) {
  auto bytes = Decode(text);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

}  // namespace Engine
