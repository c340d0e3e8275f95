#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetField.h"
#include "engine/assets/Sprite.h"
#include "engine/reflect/FieldVisitor.h"

namespace Zel {

// One land's configuration ("Game/Lands/Land_<id>"): its preview, the keys that open it and the
// items the player buys on it. Key requirements never fall as the land index grows: the newest
// open land is found by counting the lands whose requirement is met.
// Ownership of item levels lives in the profile (by each level's sku), never here.
struct LandConfig {
  enum class PurchaseType : int32_t { Gem = 0, Ad = 1 };

  struct Item {
    // One level of an item; level 0 is the unlock.
    struct Upgrade {
      std::string sku;
      int32_t price = 10;
      int32_t rewardDelay = 300;
      int32_t rewardGems = 0;
      int32_t rewardKeys = 0;
      ZEL_RECORD(Upgrade, sku, price, rewardDelay, rewardGems, rewardKeys)
    };

    int32_t timerId = 0;  // one reward timer for all the item's levels
    int32_t id = 0;       // matched against LandItem::id
    std::string titleName;
    PurchaseType purchaseType = PurchaseType::Gem;
    std::vector<Upgrade> upgrades{Upgrade{}};
    ZEL_RECORD(Item, timerId, id, titleName, purchaseType, upgrades)

    // The level at index, or none outside the list.
    const Upgrade* GetUpgrade(int index) const {
      if (index < 0 || index >= static_cast<int>(upgrades.size())) return nullptr;
      return &upgrades[static_cast<size_t>(index)];
    }
  };

  // The item that lets the player switch the track theme.
  struct ItemRoadFactory : Item {
    std::vector<int32_t> themes;
    ZEL_RECORD(ItemRoadFactory, timerId, id, titleName, purchaseType, upgrades, themes)
  };
  // The item that pays gems for watching an ad.
  struct ItemCinema : Item {
    ZEL_RECORD(ItemCinema, timerId, id, titleName, purchaseType, upgrades)
  };

  std::shared_ptr<Engine::Sprite> preview;  // none: the preview shows as a plain colour
  int32_t requieredKeys = 0;
  ItemCinema cinema;
  ItemRoadFactory roadFactory;
  std::vector<Item> items;
  ZEL_RECORD(LandConfig, preview, requieredKeys, cinema, roadFactory, items)
};

}  // namespace Zel
