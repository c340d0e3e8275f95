#pragma once
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace Lumora {

// A 32-bit float held masked in memory. Stored as {"key": mask, "value": masked bits}.
class CryptoFloat {
 public:
  CryptoFloat() : CryptoFloat(0.0f) {}
  CryptoFloat(float value);  // implicit, like the plain float it stands for

  float Value() const;
  operator float() const { return Value(); }
  // The shortest text that reads back as the same float ("1.5", "0.1").
  std::string ToString() const;

  friend void to_json(nlohmann::json& j, const CryptoFloat& c);
  friend void from_json(const nlohmann::json& j, CryptoFloat& c);

 private:
  int32_t key_ = 0;
  int32_t value_ = 0;
};

}  // namespace Lumora
