#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/reflect/FieldVisitor.h"

namespace Engine {

// The physics world's tunables, read from the asset "Configs/PhysicsSettings" when present:
//   {"gravity": [0, -9.81, 0],
//    "layers": [{"index": 8, "name": "Water"}],           // names added to the built-in ones
//    "ignoredPairs": [["Player", "Player"], ["Gem", "Key"]]}  // layer pairs that never touch
struct PhysicsSettings {
  struct Layer {
    int index = -1;
    std::string name;
    ZEL_RECORD(Layer, index, name)
  };
  glm::vec3 gravity{0, -9.81f, 0};
  std::vector<Layer> layers;
  std::vector<std::vector<std::string>> ignoredPairs;
  ZEL_RECORD(PhysicsSettings, gravity, layers, ignoredPairs)

  static constexpr const char* kAssetPath = "Configs/PhysicsSettings";
  // Applies gravity, layer names and the ignored pairs (on top of a full matrix). Bad entries
  // are logged and skipped; the rest applies.
  void Apply() const;
};

}  // namespace Engine
