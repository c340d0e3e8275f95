#include "frame/CryptoFloat.h"

#include <bit>

#include <fmt/format.h>

#include "frame/CryptoMask.h"

namespace Lumora {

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
    c = CryptoFloat(j.get<float>());
    return;
  }
  CryptoFloat out;
  out.key_ = j.value("key", 0);
  out.value_ = j.value("value", 0);
  c = out;
}

}  // namespace Lumora
