/*
 * Keeps a float as its bit pattern XORed with a mask, and undoes the XOR on each read. JSON holds
 * both the mask and the masked bits, so a loaded object keeps its stored mask, while a plain
 * number gets a fresh one.
 */
#include "frame/CryptoFloat.h"

#include <bit>

#include <fmt/format.h>

#include "engine/reflect/JsonNumber.h"
#include "frame/CryptoMask.h"

namespace Lumora {

namespace {
int32_t Member(const nlohmann::json& j, const char* name) {
  auto it = j.find(name);
  // An absent member counts as 0, so an empty object reads as 0.0.
  if (it == j.end()) return 0;
  try {
    return Engine::ReadNumber<int32_t>(*it);
  } catch (const Engine::JsonRangeError& e) {
    throw e.Within(name);
  }
}
}  // namespace

CryptoFloat::CryptoFloat(float value) {
  key_ = NextCryptoMask();
  value_ = static_cast<int32_t>(std::bit_cast<uint32_t>(value) ^ static_cast<uint32_t>(key_));
}

float CryptoFloat::Value() const {
  return std::bit_cast<float>(static_cast<uint32_t>(value_) ^ static_cast<uint32_t>(key_));
}

std::string CryptoFloat::ToString() const {
  return fmt::format("{}", Value());
}

void to_json(nlohmann::json& j, const CryptoFloat& c) {
  j = nlohmann::json{{"key", c.key_}, {"value", c.value_}};
}

void from_json(const nlohmann::json& j, CryptoFloat& c) {
  if (j.is_number()) {
    c = CryptoFloat(Engine::ReadNumber<float>(j));
    return;
  }
  if (!j.is_object())
    throw nlohmann::json::type_error::create(
        302, std::string("a masked float must be an object or a number, not ") + j.type_name(), &j);
  // Filled separately, so c stays unchanged when a member throws.
  CryptoFloat out;
  out.key_ = Member(j, "key");
  out.value_ = Member(j, "value");
  c = out;
}

}  // namespace Lumora
