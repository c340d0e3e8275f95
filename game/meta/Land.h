#pragma once
#include <cstdint>
#include <optional>

#include "engine/core/Component.h"
#include "engine/render/ParticleSystem.h"
#include "game/meta/LandConfig.h"

namespace Zel {

// The controller on the root of a land scene, and the static rules of lands: which land is the
// newest open one, what the next one needs, the keys won in races that open them, and whether a
// land is complete.
class Land : public Engine::Component {
 public:
  static constexpr const char* kScenePrefix = "Land_";

  Engine::Ref<Engine::ParticleSystem> finalParticle;  // plays while the land is complete
  ZEL_FIELDS(Engine::Component, finalParticle)

  // The land scene now loaded and its configuration, or none.
  static inline Engine::Ref<Land> current;
  static inline std::optional<LandConfig> config;

  // Forgets the loaded land, takes land id's configuration and opens the scene-loading popup
  // for its scene. False (and nothing loaded) when there is no such land or no popup.
  static bool Load(int id);
  // Forgets the loaded land.
  static void Clear();
  // Index of the newest open land: the number of lands whose key requirement the profile's keys
  // meet, minus 1 (so -1 while even the first land is closed).
  static int LastUnlocked();
  static int Count();
  // Whether landIndex names a land of the configuration.
  static bool Exists(int landIndex);
  // Keys that open the land, or -1 when there is no such land.
  static int32_t GetRequiredKeys(int landIndex);
  // Keys won in a race: the profile earns them with place "win" and item "win".
  static void EarnKey(int32_t amount);
  // Every level of every item of the list is owned.
  static bool IsFullUpgraded(const LandConfig& landConfig);
  // After a purchase: the completion effect when the loaded land is complete, then the
  // upgrade message from the current screen down.
  static void UpgradeHappened();
  // Copies the current theme's land materials onto the shared land materials.
  static void SetupMaterials();

  void LandIsCompleted();
  void LandThemeChanged() { SetupMaterials(); }

  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;
};

}  // namespace Zel
