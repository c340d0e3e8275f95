#pragma once
#include "engine/reflect/FieldVisitor.h"
#include "game/data/model/AdCross.h"
#include "game/data/model/Combo.h"
#include "game/data/model/CustomAdPlaces.h"
#include "game/data/model/DailyReward.h"
#include "game/data/model/Difficulty.h"
#include "game/data/model/Gameplay.h"
#include "game/data/model/Inventory.h"
#include "game/data/model/ProfilePreset.h"
#include "game/data/model/RewardData.h"
#include "game/data/model/Rewards.h"
#include "game/data/model/Shop.h"
#include "game/data/model/Socials.h"
#include "game/data/model/UnlockFeatures.h"

namespace Zel::Model {

// Everything that may change without a new build; the downloaded configuration text is this
// record. Absent members keep their construction defaults, unknown members are ignored.
struct DynamicModel {
  AdCross adCross;
  DailyReward dailyReward;
  RewardData rewardData;
  Socials socials;
  Gameplay gameplay;
  Inventory inventory;
  Combo combo;
  Shop shop;
  Difficulty difficulty;
  Rewards rewards;
  UnlockFeatures unlockFeatures;
  CustomAdPlaces adPlaces;
  ProfilePreset profilePreset;
  ZEL_RECORD(DynamicModel, adCross, dailyReward, rewardData, socials, gameplay, inventory, combo,
             shop, difficulty, rewards, unlockFeatures, adPlaces, profilePreset)
};

}  // namespace Zel::Model
