#pragma once
#include <cstdint>

#include "game/data/profile/ProfileModel.h"
#include "services/profile/Profile.h"

namespace Zel {

// Typed access to the game's profile fields. Writes change the record in memory and mark it, so
// the services library saves it at the end of the frame (and on pause and quit).
class Profile : public Infrastructure::Profile {
 public:
  static ProfileModel& Data();

  static int32_t Hero();
  static void SetHero(int32_t id);
  static int32_t Theme();
  static void SetTheme(int32_t id);
  // True only when insta holds exactly 1.
  static bool Insta();
  static void SetInsta(bool opened);
  static float MapScroll();
  static void SetMapScroll(float scroll);
  static bool LandVisited();
  static void SetLandVisited(bool visited);
  static bool LandTutorialDisplayed();
  static void SetLandTutorialDisplayed(bool displayed);
  static int32_t InventoryStep();
  static void SetInventoryStep(int32_t step);
  static int32_t WinCount();
  static void SetWinCount(int32_t count);

  static bool HasHero(int32_t id);
  static bool HasTheme(int32_t id);
  // Appends unless owned already.
  static void AddHero(int32_t id);
  static void AddTheme(int32_t id);

  static void ResetLevels();
  // Grants the new player's preset of the game configuration.
  static void StartFirstSession();

  // Tells the player, once, when this start found the stored profile unreadable.
  static void TellIfOldSaveUnreadable();

  // The start-up hook: the profile record becomes a ProfileModel and the first session grants
  // the preset.
  static void OnStartup();
};

}  // namespace Zel
