/*
 * Gathers the clips that the Factory configuration asset carries and that game code reaches
 * through Factory::Sounds(). The slots are shared pointers that start null, and the contacts list
 * starts empty, so a slot the asset leaves out has no clip behind it.
 */
#pragma once
#include <memory>
#include <vector>

#include "engine/assets/AssetField.h"
#include "engine/assets/AudioClip.h"
#include "engine/reflect/FieldVisitor.h"

namespace Zel {

// The game's sound effects, one clip per slot (obstacle contacts pick one of a list).
struct SoundEffects {
  using Clip = std::shared_ptr<Engine::AudioClip>;
  Clip buttonClick, start, win, lose, combo, booster, spring, parachuteIdle, parachuteOpen,
      parachuteClose, walk, jump, endLine, levelEndGem, waterPipeEnter, videoRewarded, shopBuy,
      landItemUnlock, landItemUpgrade, newLandUnlock, themeSwitch, gem, runStart, unlockChest;
  std::vector<Clip> contacts;
  Clip key, invetoryRewardPupup, inventoryProgress, inventoryMiss, inventoryGet, shopRandomChose,
      winCounter, openPopups;
  // A new slot has to be declared above and listed here too, since the record covers the listed
  // members.
  ZEL_RECORD(SoundEffects, buttonClick, start, win, lose, combo, booster, spring, parachuteIdle,
             parachuteOpen, parachuteClose, walk, jump, endLine, levelEndGem, waterPipeEnter,
             videoRewarded, shopBuy, landItemUnlock, landItemUpgrade, newLandUnlock, themeSwitch,
             gem, runStart, unlockChest, contacts, key, invetoryRewardPupup, inventoryProgress,
             inventoryMiss, inventoryGet, shopRandomChose, winCounter, openPopups)
};

}  // namespace Zel
