/*
 * Tracks the enabled atmospheres and works out the settings a frame is drawn with. OnEnable
 * appends to a list shared by all of them, and OnDisable and the destructor take the object out
 * again, so Current gives the one enabled earliest. Resolve lays the theme material's properties
 * over the fields.
 */
#include "engine/render/Atmosphere.h"

#include <algorithm>

namespace Engine {

namespace {
std::vector<Atmosphere*>& Registry() {
  // Never freed: components deleted during static destruction still find it.
  static auto* all = new std::vector<Atmosphere*>();
  return *all;
}

void Remove(Atmosphere* a) {
  auto& v = Registry();
  v.erase(std::remove(v.begin(), v.end(), a), v.end());
}
}  // namespace

Atmosphere::Settings Atmosphere::Resolve() const {
  const Material* m = themeMaterial.get();
  auto colour = [m](const char* name, const glm::vec4& own) {
    return glm::vec3(m && m->HasColour(name) ? m->GetColour(name) : own);
  };
  auto number = [m](const char* name, float own) {
    return m && m->HasFloat(name) ? m->GetFloat(name) : own;
  };
  Settings s{};
  s.skyTop = colour("skyTop", skyTop);
  s.skyHorizon = colour("skyHorizon", skyHorizon);
  s.hemisphereSky = colour("hemisphereSky", hemisphereSky);
  s.hemisphereGround = colour("hemisphereGround", hemisphereGround);
  s.fogColour = colour("fogColour", fogColour);
  s.fogStart = number("fogStart", fogStart);
  s.fogEnd = number("fogEnd", fogEnd);
  // Limited after the lookup, so a theme value is held to 0..1 just like the field: 1.4 from a
  // material becomes 1.
  s.fogMax = std::clamp(number("fogMax", fogMax), 0.0f, 1.0f);
  return s;
}

Atmosphere* Atmosphere::Current() {
  return Registry().empty() ? nullptr : Registry().front();
}

Atmosphere::~Atmosphere() {
  Remove(this);
}

void Atmosphere::OnEnable() {
  Registry().push_back(this);
}

void Atmosphere::OnDisable() {
  Remove(this);
}

}  // namespace Engine
