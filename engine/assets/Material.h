#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

namespace Engine {

// A shader name and its properties: colours (vec4), floats and textures (by asset path, the
// renderer loads the image through the asset store). Renderers hold materials by shared_ptr, so
// changing a shared material changes every user at once; a renderer that wants its own copy
// makes one with Clone(). No GL here: the renderer reads the values and the version.
//
// Asset file NAME.mat.json:
//   {"shader": "Standard",
//    "colours": {"colour": [1, 0.5, 0, 1]},      // [r, g, b] is read with a = 1
//    "floats": {"glossiness": 0.2},
//    "textures": {"mainTexture": "Textures/Road"}}
// Every member is optional; the shader defaults to "Standard".
class Material {
 public:
  static constexpr const char* kDefaultShader = "Standard";
  // The main colour and texture most shaders read.
  static constexpr const char* kColour = "colour";
  static constexpr const char* kMainTexture = "mainTexture";

  Material() = default;
  explicit Material(std::string shaderName) : shader_(std::move(shaderName)) {}

  std::string name;

  const std::string& Shader() const { return shader_; }
  void SetShader(std::string shaderName);

  void SetColour(const std::string& property, const glm::vec4& value);
  glm::vec4 GetColour(const std::string& property, const glm::vec4& fallback = glm::vec4(1)) const;
  bool HasColour(const std::string& property) const { return colours_.count(property) != 0; }
  // The main colour ("colour"): white when unset.
  glm::vec4 Colour() const { return GetColour(kColour); }
  void SetColour(const glm::vec4& value) { SetColour(kColour, value); }

  void SetFloat(const std::string& property, float value);
  float GetFloat(const std::string& property, float fallback = 0) const;
  bool HasFloat(const std::string& property) const { return floats_.count(property) != 0; }

  // Texture asset path, empty to clear.
  void SetTexture(const std::string& property, const std::string& assetPath);
  std::string GetTexture(const std::string& property) const;
  bool HasTexture(const std::string& property) const { return textures_.count(property) != 0; }

  const std::map<std::string, glm::vec4>& Colours() const { return colours_; }
  const std::map<std::string, float>& Floats() const { return floats_; }
  const std::map<std::string, std::string>& Textures() const { return textures_; }

  // Takes the other's shader and all its properties (this material's own are replaced).
  void CopyPropertiesFrom(const Material& other);
  std::shared_ptr<Material> Clone() const;

  // Bumped on every change, so renderers can cache uniforms.
  uint64_t Version() const { return version_; }

  static std::shared_ptr<Material> FromJson(const nlohmann::json& j, std::string& error);
  nlohmann::json ToJson() const;

 private:
  std::string shader_ = kDefaultShader;
  std::map<std::string, glm::vec4> colours_;
  std::map<std::string, float> floats_;
  std::map<std::string, std::string> textures_;
  uint64_t version_ = 0;
};

}  // namespace Engine
