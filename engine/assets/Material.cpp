/*
 * Holds a shader name and three maps of named properties, and converts them to and from JSON.
 * Every setter raises the version, even when the value stays the same, so a reader that remembers
 * the last version it saw knows when to read again. FromJson fills the maps directly, so a freshly
 * loaded material still has version 0.
 */
#include "engine/assets/Material.h"

#include "engine/reflect/JsonGlm.h"

namespace Engine {

void Material::SetShader(std::string shaderName) {
  shader_ = std::move(shaderName);
  ++version_;
}

void Material::SetColour(const std::string& property, const glm::vec4& value) {
  colours_[property] = value;
  ++version_;
}

glm::vec4 Material::GetColour(const std::string& property, const glm::vec4& fallback) const {
  auto it = colours_.find(property);
  return it == colours_.end() ? fallback : it->second;
}

void Material::SetFloat(const std::string& property, float value) {
  floats_[property] = value;
  ++version_;
}

float Material::GetFloat(const std::string& property, float fallback) const {
  auto it = floats_.find(property);
  return it == floats_.end() ? fallback : it->second;
}

void Material::SetTexture(const std::string& property, const std::string& assetPath) {
  // Clearing removes the entry, so HasTexture turns false instead of reporting an empty path.
  if (assetPath.empty())
    textures_.erase(property);
  else
    textures_[property] = assetPath;
  ++version_;
}

std::string Material::GetTexture(const std::string& property) const {
  auto it = textures_.find(property);
  return it == textures_.end() ? std::string() : it->second;
}

void Material::CopyPropertiesFrom(const Material& other) {
  if (&other == this) return;
  shader_ = other.shader_;
  colours_ = other.colours_;
  floats_ = other.floats_;
  textures_ = other.textures_;
  // The count goes on from this material's own version; taking the other's could repeat a number
  // that a reader has already seen.
  ++version_;
}

std::shared_ptr<Material> Material::Clone() const {
  auto m = std::make_shared<Material>();
  m->name = name;
  // The name was set separately because CopyPropertiesFrom leaves it alone. The clone ends at
  // version 1, whatever the source had reached.
  m->CopyPropertiesFrom(*this);
  return m;
}

std::shared_ptr<Material> Material::FromJson(const nlohmann::json& j, std::string& error) {
  try {
    if (!j.is_object()) throw std::runtime_error("a material must be a JSON object");
    auto m = std::make_shared<Material>(j.value("shader", std::string(kDefaultShader)));
    m->name = j.value("name", std::string());
    if (auto it = j.find("colours"); it != j.end()) {
      for (auto& [k, v] : it->items()) {
        glm::vec4 c(1);
        v.get_to(c);
        m->colours_[k] = c;
      }
    }
    if (auto it = j.find("floats"); it != j.end())
      for (auto& [k, v] : it->items()) m->floats_[k] = v.get<float>();
    if (auto it = j.find("textures"); it != j.end())
      for (auto& [k, v] : it->items()) m->textures_[k] = v.get<std::string>();
    return m;
  } catch (const std::exception& e) {
    // A value of the wrong type throws inside the block too, so the caller gets a complete
    // material or none, never a half-filled one.
    error = e.what();
    return nullptr;
  }
}

nlohmann::json Material::ToJson() const {
  nlohmann::json j;
  if (!name.empty()) j["name"] = name;
  j["shader"] = shader_;
  j["colours"] = colours_;
  j["floats"] = floats_;
  j["textures"] = textures_;
  return j;
}

}  // namespace Engine
