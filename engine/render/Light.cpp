#include "engine/render/Light.h"

#include <algorithm>

namespace Engine {

namespace {
std::vector<Light*>& Registry() {
  // Never freed: components deleted during static destruction still find it.
  static auto* all = new std::vector<Light*>();
  return *all;
}
}  // namespace

const std::vector<Light*>& Light::All() {
  return Registry();
}

glm::vec3 Light::AmbientColor() {
  glm::vec3 sum(0);
  bool any = false;
  for (Light* l : Registry()) {
    if (l->type != Type::Ambient) continue;
    sum += glm::vec3(l->color) * l->intensity;
    any = true;
  }
  return any ? sum : glm::vec3(0.2f);
}

Light::~Light() {
  // Never left behind in the list, whatever path the object took out of the scene.
  auto& v = Registry();
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

void Light::OnEnable() {
  Registry().push_back(this);
}

void Light::OnDisable() {
  auto& v = Registry();
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

}  // namespace Engine
