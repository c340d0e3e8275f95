#pragma once
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/assets/AssetStore.h"

namespace Engine {

// A clip of keyed curves on an object tree. Asset file NAME.anim.json:
//   {"name": "Pop", "length": 0.5, "wrap": "Once",          // Once, Loop, PingPong, Clamp
//    "curves": [{"path": "", "property": "localScale",       // path of child names, "" = self
//                "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 0.5, "v": [1, 1, 1]}]}]}
// Properties: localPosition, localScale, localEulerAngles (3 values) and color (4 values: the
// object's text mesh, else its mesh renderer's own material copy, else a registered handler).
// Values between keys are interpolated linearly; before the first and after the last key they
// hold. "length" defaults to the last key's time.
struct AnimationClip {
  enum class Wrap { Once = 0, Loop = 1, PingPong = 2, Clamp = 3 };
  enum class Property { LocalPosition, LocalScale, LocalEulerAngles, Color };
  struct Key {
    float time = 0;
    glm::vec4 value{0};
  };
  struct Curve {
    std::string path;
    Property property = Property::LocalPosition;
    std::vector<Key> keys;  // sorted by time
    glm::vec4 Evaluate(float t) const;
  };

  std::string name;
  float length = 0;
  Wrap wrap = Wrap::Once;
  std::vector<Curve> curves;

  // Clip time for a play time (wrapping applied).
  float WrapTime(float playTime) const;

  static std::shared_ptr<AnimationClip> FromJson(const nlohmann::json& j, std::string& error);
};

template <>
struct AssetLoader<AnimationClip> {
  static std::vector<std::string> Extensions() { return {".anim.json"}; }
  static std::shared_ptr<AnimationClip> Decode(const AssetFile& file, std::string& error);
};

}  // namespace Engine
