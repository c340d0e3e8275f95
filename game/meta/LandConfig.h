#pragma once
#include <cstdint>
#include <memory>

#include "engine/assets/AssetField.h"
#include "engine/assets/Sprite.h"
#include "engine/reflect/FieldVisitor.h"

namespace Zel {

// One land's configuration ("Game/Lands/Land_<id>"): its preview and the keys that open it.
// Key requirements never fall as the land index grows: the newest open land is found by
// counting the lands whose requirement is met.
struct LandConfig {
  std::shared_ptr<Engine::Sprite> preview;  // none: the preview shows as a plain colour
  int32_t requieredKeys = 0;
  ZEL_RECORD(LandConfig, preview, requieredKeys)
};

}  // namespace Zel
