/*
 * Keeps one process-wide table of layer names, collision bit masks and a version number, reached
 * through T(). Name lookups turn text into indices, GetMask turns indices into bits, and the JSON
 * reader builds on both. Changes to names or the matrix bump the version, so a holder of an older
 * number can tell that its view is stale.
 */
#include "engine/physics/PhysicsLayers.h"

#include <array>

#include "engine/core/Log.h"
#include "engine/core/ProcessReset.h"

namespace Engine {

namespace {
struct Table {
  std::array<std::string, PhysicsLayers::kCount> names;
  std::array<uint32_t, PhysicsLayers::kCount> masks;
  uint64_t version = 1;
  Table() { Reset(); }
  void Reset() {
    names = {};
    const char* builtIn[] = {"Default", "IgnoreRaycast", "UI",  "Player",
                             "Floor",   "Gem",           "Key", "Effect"};
    for (size_t i = 0; i < std::size(builtIn); ++i) names[i] = builtIn[i];
    masks.fill(PhysicsLayers::kAll);
    // Bumped rather than set back to 1, so a version remembered from before the reset does not
    // match again. The constructor comes through here too, so a new table starts at 2.
    ++version;
  }
};
Table& T() {
  // Built on first use, so the table is ready even for calls made during another file's static
  // initialisation.
  static Table table;
  return table;
}
bool Valid(int layer) {
  return layer >= 0 && layer < PhysicsLayers::kCount;
}
}  // namespace

int PhysicsLayers::NameToLayer(std::string_view name) {
  // Unnamed slots hold empty strings, so without this an empty name would match the first of them,
  // slot 8 in the default table.
  if (name.empty()) return -1;
  auto& t = T();
  for (int i = 0; i < kCount; ++i)
    if (t.names[i] == name) return i;
  return -1;
}

std::string PhysicsLayers::LayerToName(int layer) {
  return Valid(layer) ? T().names[layer] : "";
}

bool PhysicsLayers::SetLayerName(int layer, std::string_view name) {
  if (!Valid(layer)) {
    Log::ErrorF("[Physics] Layer index {} is out of range 0..{}", layer, kCount - 1);
    return false;
  }
  // An empty name is never found as taken, so it can clear a slot; a layer may also be given its
  // own name again.
  int taken = NameToLayer(name);
  if (taken >= 0 && taken != layer) {
    Log::ErrorF("[Physics] Layer name \"{}\" is already layer {}", name, taken);
    return false;
  }
  T().names[layer] = std::string(name);
  ++T().version;
  return true;
}

uint32_t PhysicsLayers::GetMask(std::initializer_list<std::string_view> names) {
  uint32_t mask = 0;
  for (auto n : names) {
    int layer = NameToLayer(n);
    if (layer < 0)
      Log::ErrorF("[Physics] Unknown layer \"{}\"", n);
    else
      mask |= 1u << layer;
  }
  // With the built-in names, "Player" (3) and "Gem" (5) give 8 | 32 = 40.
  return mask;
}

bool PhysicsLayers::LayersCollide(int a, int b) {
  if (!Valid(a) || !Valid(b)) return false;
  return (T().masks[a] >> b) & 1u;
}

void PhysicsLayers::SetLayersCollide(int a, int b, bool collide) {
  if (!Valid(a) || !Valid(b)) {
    Log::ErrorF("[Physics] Layer pair {}, {} is out of range", a, b);
    return;
  }
  // Both rows are written to keep the matrix symmetric, as LayersCollide reads only the row of its
  // first layer.
  auto& m = T().masks;
  if (collide) {
    m[a] |= 1u << b;
    m[b] |= 1u << a;
  } else {
    m[a] &= ~(1u << b);
    m[b] &= ~(1u << a);
  }
  ++T().version;
}

uint32_t PhysicsLayers::CollisionMask(int layer) {
  return Valid(layer) ? T().masks[layer] : 0;
}

uint32_t PhysicsLayers::DefaultRaycastMask() {
  int ignore = NameToLayer("IgnoreRaycast");
  // With IgnoreRaycast at index 1 this is 0xFFFFFFFD; if no layer has that name any more, all 32
  // bits stay set.
  return ignore >= 0 ? kAll & ~(1u << ignore) : kAll;
}

uint64_t PhysicsLayers::Version() {
  return T().version;
}

void PhysicsLayers::ResetToDefaults() {
  T().Reset();
}

int LayerFromName(std::string_view name) {
  return PhysicsLayers::NameToLayer(name);
}

void to_json(nlohmann::json& j, const LayerMask& m) {
  j = m.value;
}

void from_json(const nlohmann::json& j, LayerMask& m) {
  if (j.is_number_integer()) {
    // Going through int64_t lets -1 stand for all layers: its low 32 bits are 0xFFFFFFFF.
    m.value = static_cast<uint32_t>(j.get<int64_t>());
  } else if (j.is_string()) {
    m.value = PhysicsLayers::GetMask({j.get<std::string>()});
  } else if (j.is_array()) {
    // Gathered apart from m, so a bad entry throws with m unchanged. An empty list gives 0, no
    // layers.
    uint32_t v = 0;
    for (auto& e : j) {
      if (!e.is_string())
        throw nlohmann::json::type_error::create(302, "a layer must be named", &e);
      v |= PhysicsLayers::GetMask({e.get<std::string>()});
    }
    m.value = v;
  } else {
    throw nlohmann::json::type_error::create(302, "a layer mask must be a number, name or list",
                                             &j);
  }
}

namespace {
// The layer names and the collision matrix a fresh process starts with.
void ResetPhysicsLayers() {
  PhysicsLayers::ResetToDefaults();
}
const Engine::ResetHook resetHook(Engine::ProcessReset::Layer::Engine,
                                  Engine::ProcessReset::Depth::Scene, "physics-layers",
                                  ResetPhysicsLayers);
}  // namespace

}  // namespace Engine
