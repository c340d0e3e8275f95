#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/bridge/JavaValue.h"

namespace Engine {

class JavaObject;

// Conversions between C++ values and bridge values. Integers keep their width (int is a Java int,
// int64_t a Java long), so a call states the Java signature it means.
namespace JavaConvert {

JavaValue To(const JavaObject& o);
inline JavaValue To(JavaRef r) {
  return JavaValue(std::move(r));
}
inline JavaValue To(std::nullptr_t) {
  return JavaValue();
}
inline JavaValue To(bool v) {
  return JavaValue(v);
}
inline JavaValue To(int32_t v) {
  return JavaValue(v);
}
inline JavaValue To(int64_t v) {
  return JavaValue(v);
}
inline JavaValue To(float v) {
  return JavaValue(v);
}
inline JavaValue To(double v) {
  return JavaValue(v);
}
inline JavaValue To(const char* v) {
  return v ? JavaValue(std::string(v)) : JavaValue();
}
inline JavaValue To(std::string v) {
  return JavaValue(std::move(v));
}
inline JavaValue To(std::vector<std::string> v) {
  return JavaValue(std::move(v));
}
inline JavaValue To(JavaValue v) {
  return v;
}

// Reads a result; a mismatched type throws JavaException. std::optional<std::string> reads a null
// String as none; a plain std::string reads it as an error.
template <class R>
R From(const JavaValue& v, const std::string& what);

void ThrowMismatch(const JavaValue& v, const char* wanted, const std::string& what);
JavaObject ObjectFrom(const JavaValue& v, const std::string& what);

template <class R>
R From(const JavaValue& v, const std::string& what) {
  if constexpr (std::is_same_v<R, void>) {
    return;
  } else if constexpr (std::is_same_v<R, JavaValue>) {
    return v;
  } else if constexpr (std::is_same_v<R, JavaObject>) {
    // Made dependent on R so the call is checked where JavaObject is complete (clang checks a
    // non-dependent call at the template's definition).
    return ObjectFrom(
        static_cast<const std::conditional_t<std::is_same_v<R, R>, JavaValue, int>&>(v), what);
  } else if constexpr (std::is_same_v<R, std::optional<std::string>>) {
    if (std::holds_alternative<std::monostate>(v)) return std::nullopt;
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    ThrowMismatch(v, "String", what);
    return std::nullopt;
  } else if constexpr (std::is_same_v<R, bool>) {
    if (auto* b = std::get_if<bool>(&v)) return *b;
    ThrowMismatch(v, "boolean", what);
    return false;
  } else if constexpr (std::is_same_v<R, int32_t>) {
    if (auto* i = std::get_if<int32_t>(&v)) return *i;
    ThrowMismatch(v, "int", what);
    return 0;
  } else if constexpr (std::is_same_v<R, int64_t>) {
    if (auto* l = std::get_if<int64_t>(&v)) return *l;
    if (auto* i = std::get_if<int32_t>(&v)) return *i;
    ThrowMismatch(v, "long", what);
    return 0;
  } else if constexpr (std::is_same_v<R, float> || std::is_same_v<R, double>) {
    if (auto* f = std::get_if<float>(&v)) return static_cast<R>(*f);
    if (auto* d = std::get_if<double>(&v)) return static_cast<R>(*d);
    ThrowMismatch(v, std::is_same_v<R, float> ? "float" : "double", what);
    return 0;
  } else if constexpr (std::is_same_v<R, std::string>) {
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    ThrowMismatch(v, "String", what);
    return {};
  } else if constexpr (std::is_same_v<R, std::vector<std::string>>) {
    if (auto* a = std::get_if<std::vector<std::string>>(&v)) return *a;
    if (std::holds_alternative<std::monostate>(v)) return {};
    ThrowMismatch(v, "String[]", what);
    return {};
  } else {
    static_assert(sizeof(R) == 0, "no bridge conversion for this type");
  }
}

template <class... A>
JavaArgs Args(A&&... a) {
  JavaArgs out;
  out.reserve(sizeof...(A));
  (out.push_back(To(std::forward<A>(a))), ...);
  return out;
}

}  // namespace JavaConvert
}  // namespace Engine
