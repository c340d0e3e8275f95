#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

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
    for (length_t i = 0; i < L && i < static_cast<length_t>(j.size()); ++i) j[i].get_to(v[i]);
  } else if (j.is_object()) {
    for (length_t i = 0; i < L; ++i) {
      if (j.contains(names[i])) j[names[i]].get_to(v[i]);
      else if (j.contains(colours[i])) j[colours[i]].get_to(v[i]);
    }
  } else {
    throw nlohmann::json::type_error::create(302, "a vector must be an array", &j);
  }
}
template <class T, qualifier Q>
void to_json(nlohmann::json& j, const qua<T, Q>& q) {
  j = nlohmann::json::array({q.x, q.y, q.z, q.w});
}
template <class T, qualifier Q>
void from_json(const nlohmann::json& j, qua<T, Q>& q) {
  if (!j.is_array() || j.size() != 4)
    throw nlohmann::json::type_error::create(302, "a quaternion must be [x, y, z, w]", &j);
  q.x = j[0].get<T>();
  q.y = j[1].get<T>();
  q.z = j[2].get<T>();
  q.w = j[3].get<T>();
}
}  // namespace glm
