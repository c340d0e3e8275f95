/*
 * Keeps an integer XORed with a mask, beside a check computed from the plain value and the mask.
 * Each construction from a number draws a new mask from NextCryptoMask, so every change by an
 * operator masks the value afresh. Loading from JSON takes the three members as stored and does
 * not compare them; IsConsistent does that on request.
 */
#include "frame/CryptoInt.h"

#include <atomic>
#include <chrono>

#include "engine/reflect/JsonNumber.h"
#include "frame/CryptoMask.h"

namespace Lumora {

namespace {
// A stored member: 0 when absent, a range error naming it when it does not fit 32 bits.
int32_t Member(const nlohmann::json& j, const char* name) {
  auto it = j.find(name);
  if (it == j.end()) return 0;
  try {
    return Engine::ReadNumber<int32_t>(*it);
  } catch (const Engine::JsonRangeError& e) {
    throw e.Within(name);
  }
}

constexpr uint32_t kCheckSalt = 0x5bd1e995u;

// Mixes the value, then XORs in the key rotated left by 7 bits. Each mixing step is reversible, so
// under one key two different values never share a check.
uint32_t Check(uint32_t value, uint32_t key) {
  uint32_t x = (value ^ kCheckSalt) * 0x9E3779B1u;
  return (x ^ (x >> 15)) ^ (key << 7 | key >> 25);
}
}  // namespace

int32_t NextCryptoMask() {
  static std::atomic<uint64_t> state{
      static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) | 1u};
  // splitmix64
  uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  // The lowest bit is always set, so the mask is never 0 and the masked value always differs from
  // the plain one.
  return static_cast<int32_t>(static_cast<uint32_t>(z) | 1u);
}

CryptoInt::CryptoInt(int32_t value) {
  uint32_t key = static_cast<uint32_t>(NextCryptoMask());
  k_ = static_cast<int32_t>(key);
  v_ = static_cast<int32_t>(static_cast<uint32_t>(value) ^ key);
  c_ = static_cast<int32_t>(Check(static_cast<uint32_t>(value), key));
}

int32_t CryptoInt::Value() const {
  return static_cast<int32_t>(static_cast<uint32_t>(v_) ^ static_cast<uint32_t>(k_));
}

bool CryptoInt::IsConsistent() const {
  return static_cast<uint32_t>(c_) ==
         Check(static_cast<uint32_t>(Value()), static_cast<uint32_t>(k_));
}

CryptoInt& CryptoInt::operator++() {
  // Added as unsigned, so the largest int32_t wraps to the smallest instead of overflowing, which
  // is undefined for signed numbers.
  return *this = CryptoInt(static_cast<int32_t>(static_cast<uint32_t>(Value()) + 1u));
}
CryptoInt CryptoInt::operator++(int) {
  CryptoInt old = *this;
  ++*this;
  return old;
}
CryptoInt& CryptoInt::operator--() {
  return *this = CryptoInt(static_cast<int32_t>(static_cast<uint32_t>(Value()) - 1u));
}
CryptoInt CryptoInt::operator--(int) {
  CryptoInt old = *this;
  --*this;
  return old;
}

void to_json(nlohmann::json& j, const CryptoInt& c) {
  j = nlohmann::json{{"k", c.k_}, {"v", c.v_}, {"c", c.c_}};
}

void from_json(const nlohmann::json& j, CryptoInt& c) {
  // A plain number is accepted too, so hand-written presets may hold plain values.
  if (j.is_number_integer()) {
    c = CryptoInt(Engine::ReadNumber<int32_t>(j));
    return;
  }
  if (!j.is_object())
    throw nlohmann::json::type_error::create(
        302, std::string("a masked integer must be an object or an integer, not ") + j.type_name(),
        &j);
  // Absent members are 0, so an empty object reads as 0 but is not consistent, since the check of
  // 0 under key 0 is not 0.
  CryptoInt out;
  out.k_ = Member(j, "k");
  out.v_ = Member(j, "v");
  out.c_ = Member(j, "c");
  c = out;
}

}  // namespace Lumora
