#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetField.h"
#include "engine/assets/Material.h"
#include "engine/reflect/FieldVisitor.h"
#include "game/data/info/PlayInfo.h"

namespace Zel {

// A track theme: its shop picture, how it unlocks, and the materials copied onto the shared race
// and land materials.
struct ThemeConfig {
  std::string image;  // sprite asset path
  UnlockType unlockType = UnlockType::Ads;
  int price = 0;
  int reachLevel = 0;
  std::vector<std::shared_ptr<Engine::Material>> raceMaterials;
  std::vector<std::shared_ptr<Engine::Material>> landMaterials;
  ZEL_RECORD(ThemeConfig, image, unlockType, price, reachLevel, raceMaterials, landMaterials)
};

}  // namespace Zel
