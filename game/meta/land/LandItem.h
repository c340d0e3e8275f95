#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "frame/Base.h"
#include "game/meta/LandConfig.h"
#include "game/race/pieces/IColliderEventClick.h"

namespace Zel {

// One building of a land: its look follows the level owned in the profile, it pays its level's
// gems and keys on a real-time timer, and clicks on its colliders unlock, upgrade, collect,
// choose a theme (the road factory) or show the timer. The cinema pays an ad's gems instead.
class LandItem : public Lumora::Base, public IColliderEventClick {
 public:
  // The click ids of the item's colliders.
  enum Click { Unlock = 0, Upgrade = 1, Collect = 2, ChooseTheme = 3, ShowTimer = 4 };
  // Seconds between two refreshes of the markers.
  static constexpr double kRefreshSeconds = 1;
  // How long the construction effect shows before the new level's model appears.
  static constexpr double kMakingSeconds = 0.5;

  int32_t id = 0;
  std::vector<Engine::Ref<Engine::SceneObject>> itemVisuals;  // one model per level
  Engine::Ref<Engine::SceneObject> lockedVisual;
  Engine::Ref<Engine::SceneObject> makingVisual;
  Engine::Ref<Engine::SceneObject> upgradeVisual;
  Engine::Ref<Engine::SceneObject> rewardVisualAd;
  Engine::Ref<Engine::SceneObject> rewardVisualGem;
  Engine::Ref<Engine::SceneObject> rewardVisualKey;
  Engine::Ref<Engine::TextMesh> timeText;
  Engine::Ref<Engine::SceneObject> timePack;
  bool isCinema = false;
  Engine::Ref<Engine::SceneObject> cinemaOn;
  Engine::Ref<Engine::SceneObject> cinemaOff;
  Engine::Ref<Engine::SceneObject> themeVisual;
  Engine::Ref<Engine::ParticleSystem> newThemeParticle;
  ZEL_FIELDS(Lumora::Base, id, itemVisuals, lockedVisual, makingVisual, upgradeVisual,
             rewardVisualAd, rewardVisualGem, rewardVisualKey, timeText, timePack, isCinema,
             cinemaOn, cinemaOff, themeVisual, newThemeParticle)

  int32_t upgradeIndex = -1;
  LandConfig::Item data;

  int32_t UpgradeIndex() const { return upgradeIndex; }
  const LandConfig::Item& Data() const { return data; }
  int32_t Id() const { return id; }
  // The themes offered when this item is the land's road factory (empty otherwise).
  const std::vector<int32_t>& Themes() const { return themes_; }
  // Seconds until the current level's next reward (0 or less: ready); 0 while locked.
  int RemainSeconds() const;
  bool RewardReady() const { return upgradeIndex >= 0 && RemainSeconds() <= 0; }

  // Whole days, hours or minutes with "d", "h" or "m", or the bare seconds below a minute.
  static std::string ShortTime(int seconds);

  void OnColliderMouseUpAsButton(int senderId) override;
  // Brings the markers, the time and the lock up to date (every second on its own).
  void Refresh();

  void OnCreate() override;
  void OnStart() override;

 private:
  void OpenPurchase();
  void Purchased();
  void BuyWithGems();
  void BuyWithAd();
  void CollectReward();
  void OpenThemes();
  void OpenTimer();
  void ShowModel(int level);
  void LockLook();
  Engine::Routine RefreshLoop();
  Engine::Routine UpgradeDisplay();
  static void Show(const Engine::Ref<Engine::SceneObject>& o, bool show);

  std::vector<int32_t> themes_;
  bool purchasing_ = false;
};

}  // namespace Zel
