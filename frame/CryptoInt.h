#pragma once
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace Lumora {

// A 32-bit integer held masked in memory, so a memory scanner does not find the plain value.
// Stored as {"k": mask, "v": masked value, "c": check}; two of the same value differ.
class CryptoInt {
 public:
  CryptoInt() : CryptoInt(0) {}
  CryptoInt(int32_t value);  // implicit, like the plain int it stands for

  int32_t Value() const;
  operator int32_t() const { return Value(); }
  operator std::string() const { return ToString(); }
  std::string ToString() const { return std::to_string(Value()); }
  // False when the stored members do not belong together (edited by hand).
  bool IsConsistent() const;

  CryptoInt& operator++();
  CryptoInt operator++(int);
  CryptoInt& operator--();
  CryptoInt operator--(int);
  CryptoInt& operator+=(int32_t d) { return *this = Value() + d; }
  CryptoInt& operator-=(int32_t d) { return *this = Value() - d; }

  friend void to_json(nlohmann::json& j, const CryptoInt& c);
  friend void from_json(const nlohmann::json& j, CryptoInt& c);

 private:
  int32_t k_ = 0;
  int32_t v_ = 0;
  int32_t c_ = 0;
};

}  // namespace Lumora
