#pragma once
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <type_traits>

#include <nlohmann/json.hpp>

namespace Engine {

// A JSON number that does not fit the field it is read into. Stored and downloaded text comes
// from outside, so a plain conversion (undefined for a double past the int range) is never used.
// field names the member path ("items[2].time"), filled in by the record readers on the way out.
class JsonRangeError : public std::runtime_error {
 public:
  JsonRangeError(std::string field, std::string detail)
      : std::runtime_error(Describe(field, detail)),
        field_(std::move(field)),
        detail_(std::move(detail)) {}
  const std::string& Field() const { return field_; }
  const std::string& Detail() const { return detail_; }
  // The same error one level further out: "outer.field" or "outer[2]".
  JsonRangeError Within(const std::string& outer) const {
    if (field_.empty()) return JsonRangeError(outer, detail_);
    return JsonRangeError(outer + (field_[0] == '[' ? "" : ".") + field_, detail_);
  }

 private:
  static std::string Describe(const std::string& field, const std::string& detail) {
    return field.empty() ? detail : "field \"" + field + "\": " + detail;
  }
  std::string field_;
  std::string detail_;
};

namespace detail {

template <class T>
const char* NumberTypeName() {
  if constexpr (std::is_floating_point_v<T>)
    return sizeof(T) == 4 ? "a float" : "a double";
  else if constexpr (std::is_signed_v<T>) {
    if constexpr (sizeof(T) == 1)
      return "an 8-bit integer";
    else if constexpr (sizeof(T) == 2)
      return "a 16-bit integer";
    else if constexpr (sizeof(T) == 4)
      return "a 32-bit integer";
    else
      return "a 64-bit integer";
  } else {
    if constexpr (sizeof(T) == 1)
      return "an unsigned 8-bit integer";
    else if constexpr (sizeof(T) == 2)
      return "an unsigned 16-bit integer";
    else if constexpr (sizeof(T) == 4)
      return "an unsigned 32-bit integer";
    else
      return "an unsigned 64-bit integer";
  }
}

[[noreturn]] inline void ThrowOutOfRange(const nlohmann::json& j, const char* typeName) {
  throw JsonRangeError({}, "the number " + j.dump() + " is out of range for " + typeName);
}

}  // namespace detail

// Reads a JSON number as T, or throws JsonRangeError when it does not fit (a fraction is cut
// off, as the plain reader does). Anything but a number goes to the plain reader, which accepts
// or rejects it as before (a wrong type throws its type error).
template <class T>
T ReadNumber(const nlohmann::json& j) {
  static_assert(std::is_arithmetic_v<T>);
  if constexpr (std::is_same_v<T, bool>) {
    return j.get<bool>();
  } else {
    const char* name = detail::NumberTypeName<T>();
    if constexpr (std::is_integral_v<T>) {
      using L = std::numeric_limits<T>;
      if (j.is_number_unsigned()) {
        const auto u = j.get_ref<const nlohmann::json::number_unsigned_t&>();
        if (u > static_cast<uint64_t>(L::max())) detail::ThrowOutOfRange(j, name);
        return static_cast<T>(u);
      }
      if (j.is_number_integer()) {
        const auto i = j.get_ref<const nlohmann::json::number_integer_t&>();
        if constexpr (std::is_signed_v<T>) {
          if (i < static_cast<int64_t>(L::min()) || i > static_cast<int64_t>(L::max()))
            detail::ThrowOutOfRange(j, name);
        } else {
          if (i < 0 || static_cast<uint64_t>(i) > static_cast<uint64_t>(L::max()))
            detail::ThrowOutOfRange(j, name);
        }
        return static_cast<T>(i);
      }
      if (j.is_number_float()) {
        const double d = j.get_ref<const nlohmann::json::number_float_t&>();
        // Bounds as doubles: the smallest value and one past the largest (a power of two) are
        // both exact.
        const double lo = static_cast<double>(L::min());
        const double hiExclusive = (static_cast<double>(L::max() / 2 + 1)) * 2.0;
        if (!std::isfinite(d) || d < lo || d >= hiExclusive) detail::ThrowOutOfRange(j, name);
        return static_cast<T>(d);
      }
    } else {
      if (j.is_number()) {
        const double d = j.get<double>();
        if (std::isfinite(d) && std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max()))
          detail::ThrowOutOfRange(j, name);
        return static_cast<T>(d);
      }
    }
    return j.get<T>();
  }
}

}  // namespace Engine
