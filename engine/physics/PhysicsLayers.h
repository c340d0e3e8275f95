#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Engine {

// The named physics layers (up to 32) and which pairs of layers collide. A scene object's int
// layer indexes this table. Built-in names: "Default" 0, "IgnoreRaycast" 1, "UI" 2, "Player" 3,
// "Floor" 4, "Gem" 5, "Key" 6, "Effect" 7; more can be named at start-up.
class PhysicsLayers {
 public:
  static constexpr int kCount = 32;
  static constexpr uint32_t kAll = 0xFFFFFFFFu;

  // The layer's index, or -1 when no layer has that name.
  static int NameToLayer(std::string_view name);
  // The layer's name, or empty for an unnamed or out-of-range layer.
  static std::string LayerToName(int layer);
  // Names a layer; false (and a logged error) for a bad index or a name already taken.
  static bool SetLayerName(int layer, std::string_view name);
  // The mask of the named layers; unknown names are logged and left out.
  static uint32_t GetMask(std::initializer_list<std::string_view> names);

  // The collision matrix: pairs of layers whose colliders touch (all of them by default).
  static bool LayersCollide(int a, int b);
  static void SetLayersCollide(int a, int b, bool collide);
  // The layers that a collider on this layer can touch.
  static uint32_t CollisionMask(int layer);
  // What ray casts hit when no mask is given: every layer except "IgnoreRaycast".
  static uint32_t DefaultRaycastMask();

  // Bumped on every change, so the physics world refilters its pairs.
  static uint64_t Version();
  // Built-in names and a full matrix again (tests, restarts).
  static void ResetToDefaults();
};

// A set of layers. In JSON: a number (the bits), a layer name, or a list of layer names.
struct LayerMask {
  uint32_t value = PhysicsLayers::kAll;

  bool Contains(int layer) const {
    return layer >= 0 && layer < PhysicsLayers::kCount && (value >> layer) & 1u;
  }
  static LayerMask None() { return LayerMask{0}; }
  static LayerMask Layer(int layer) {
    return LayerMask{layer >= 0 && layer < PhysicsLayers::kCount ? 1u << layer : 0u};
  }
  static LayerMask Named(std::initializer_list<std::string_view> names) {
    return LayerMask{PhysicsLayers::GetMask(names)};
  }
  bool operator==(const LayerMask&) const = default;
};

void to_json(nlohmann::json& j, const LayerMask& m);
void from_json(const nlohmann::json& j, LayerMask& m);

// The layer for a name, for loaders that meet layers by name (-1 when unknown).
int LayerFromName(std::string_view name);

}  // namespace Engine
