/*
 * Extends the services library's profile record with the game's own progress: land flags,
 * counters, the current hero and theme, and the lists of hero and theme ids.
 */
#pragma once
#include <cstdint>
#include <vector>

#include "frame/CryptoFloat.h"
#include "frame/CryptoInt.h"
#include "services/profile/ProfileDatabase.h"

namespace Zel {

// The game's own profile fields, stored after the services library's.
class ProfileModel : public Infrastructure::Profile::Database {
 public:
  bool landTutorialDisplayed = false;
  bool landVisited = false;
  int32_t inventoryStep = 0;
  int32_t winCount = 0;
  Lumora::CryptoFloat mapScroll = 0.0f;
  Lumora::CryptoInt heroId = 0;
  Lumora::CryptoInt themeId = 0;
  Lumora::CryptoInt insta = 0;
  std::vector<int32_t> heros;
  std::vector<int32_t> themes;

  // Names the base class as well as the fields; a new field has to be listed here to belong to the
  // record.
  ZEL_PROFILE_RECORD(ProfileModel, Infrastructure::Profile::Database, landTutorialDisplayed,
                     landVisited, inventoryStep, winCount, mapScroll, heroId, themeId, insta, heros,
                     themes)
};

}  // namespace Zel
