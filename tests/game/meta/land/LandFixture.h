#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/SceneManager.h"
#include "frame/DeviceClock.h"
#include "frame/OnlineTimer.h"
#include "game/flow/UiButtonOpen.h"
#include "game/meta/Land.h"
#include "game/meta/Lands.h"
#include "game/meta/land/LandComponents.h"
#include "game/meta/land/LandFeedback.h"
#include "game/meta/land/LandItem.h"
#include "game/meta/land/UiLandPlayerController.h"
#include "tests/game/meta/shop/ShopFixture.h"

namespace LandTest {

using Zel::LandConfig;
using Zel::LandItem;
using Upgrade = LandConfig::Item::Upgrade;

// The shop context's engine, content and scripted ads with the device clock pinned (so reward
// timers move only when a test moves it), no timers, and every land sound and vibration
// recorded. Table rows take a LandContext each.
class LandContext : public ShopTest::ShopContext {
 public:
  LandContext() {
    Lumora::DeviceClock::Pin(1'750'000'000);
    Zel::LandFeedback::onSound = [this](const Zel::LandFeedback::Clip& c) {
      landSounds.push_back(c.get());
    };
    Zel::LandFeedback::onVibrate = [this](int ms) { vibrations.push_back(ms); };
  }

  // Loads a land scene with a configuration (the land's own asset when none is given) and runs
  // it through its first frame.
  void LoadLand(int id, std::optional<LandConfig> config = std::nullopt) {
    Zel::Land::config = config ? *config : Zel::Lands::All()[static_cast<size_t>(id)];
    ASSERT_TRUE(Engine::SceneManager::LoadSceneNow("Land_" + std::to_string(id)));
    Frames(2);
    ASSERT_TRUE(Zel::Land::current);
  }
  static LandItem* Item(int id) {
    if (!Zel::Land::current) return nullptr;
    for (LandItem* item : Zel::Land::current->GetSceneObject()->GetComponentsInChildren<LandItem>())
      if (item->Id() == id) return item;
    return nullptr;
  }
  static bool Shown(const Engine::Ref<Engine::SceneObject>& o) { return o && o->ActiveSelf(); }
  // A land configuration of the scene's items with the given levels for item 0.
  static LandConfig WithFirstItem(std::vector<Upgrade> levels,
                                  LandConfig::PurchaseType type = LandConfig::PurchaseType::Gem) {
    LandConfig config = Zel::Lands::All()[0];
    config.items[0].upgrades = std::move(levels);
    config.items[0].purchaseType = type;
    return config;
  }
  static void Own(const LandConfig& config) {
    for (const auto& item : config.items)
      for (const auto& u : item.upgrades) Zel::Profile::Items::Add(u.sku);
  }
  // Moves the device clock and lets the items refresh.
  void PassSeconds(int seconds) {
    Lumora::DeviceClock::Shift(seconds);
    Frames(61);
  }
  int Heard(const Zel::LandFeedback::Clip& clip) const {
    int n = 0;
    for (auto* c : landSounds) n += clip && c == clip.get();
    return n;
  }

  std::vector<const Engine::AudioClip*> landSounds;
  std::vector<int> vibrations;
};

class LandFixture : public ::testing::Test, public LandContext {};

}  // namespace LandTest
