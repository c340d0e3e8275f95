/*
 * Converts glm vectors and quaternions to and from JSON, reading components through ReadNumber so
 * that they are range-checked. The functions sit in namespace glm because nlohmann::json finds
 * them by argument-dependent lookup.
 */
#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/reflect/JsonNumber.h"

// Vectors are JSON arrays [x, y(, z(, w))]; quaternions [x, y, z, w]. Short arrays keep the
// missing components; objects {"x":..} are read too.
namespace glm {
template <length_t L, class T, qualifier Q>
void to_json(nlohmann::json& j, const vec<L, T, Q>& v) {
  j = nlohmann::json::array();
  for (length_t i = 0; i < L; ++i) j.push_back(v[i]);
}
template <length_t L, class T, qualifier Q>
void from_json(const nlohmann::json& j, vec<L, T, Q>& v) {
  static const char* names[] = {"x", "y", "z", "w"};
  static const char* colours[] = {"r", "g", "b", "a"};
  if (j.is_array()) {
    // Elements past L are ignored.
    for (length_t i = 0; i < L && i < static_cast<length_t>(j.size()); ++i)
      v[i] = Engine::ReadNumber<T>(j[i]);
  } else if (j.is_object()) {
    // Each component is looked up by itself, so {"x":1,"g":2} is valid; the x name wins when both
    // are present.
    for (length_t i = 0; i < L; ++i) {
      if (j.contains(names[i]))
        v[i] = Engine::ReadNumber<T>(j[names[i]]);
      else if (j.contains(colours[i]))
        v[i] = Engine::ReadNumber<T>(j[colours[i]]);
    }
  } else {
    throw nlohmann::json::type_error::create(302, "a vector must be an array", &j);
  }
}
template <class T, qualifier Q>
void to_json(nlohmann::json& j, const qua<T, Q>& q) {
  // Members are named one by one, so the JSON order does not depend on glm's own component order.
  j = nlohmann::json::array({q.x, q.y, q.z, q.w});
}
template <class T, qualifier Q>
void from_json(const nlohmann::json& j, qua<T, Q>& q) {
  if (!j.is_array() || j.size() != 4)
    throw nlohmann::json::type_error::create(302, "a quaternion must be [x, y, z, w]", &j);
  q.x = Engine::ReadNumber<T>(j[0]);
  q.y = Engine::ReadNumber<T>(j[1]);
  q.z = Engine::ReadNumber<T>(j[2]);
  q.w = Engine::ReadNumber<T>(j[3]);
}
}  // namespace glm
