/*
 * Defines six rewarded ad places, each built with its own name, and carries them in the
 * downloadable configuration through DynamicModel, where an absent member keeps the values given
 * here.
 */
#pragma once
#include "engine/reflect/FieldVisitor.h"
#include "services/ad/Ad.h"

namespace Zel::Model {

// The game's own ad places, all rewarded.
struct CustomAdPlaces {
  using Place = Infrastructure::Ad::Place;
  using Type = Infrastructure::Ad::Type;
  Place landGems{Type::Rewarded, "land-gems", 1};
  Place landItem{Type::Rewarded, "land-item", 1};
  Place cinema{Type::Rewarded, "cinema", 1};
  Place shopGems{Type::Rewarded, "shop-gems", 1};
  Place shopTheme{Type::Rewarded, "shop-theme", 1};
  Place inventory{Type::Rewarded, "inventory", 1};
  ZEL_RECORD(CustomAdPlaces, landGems, landItem, cinema, shopGems, shopTheme, inventory)
};

}  // namespace Zel::Model
