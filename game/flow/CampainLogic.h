#pragma once
#include "game/data/info/PlayInfo.h"

namespace Zel {

// The campaign's rule book, without state of its own: prepares the play information for the
// next level, starts the race, answers the race's hooks and, after a finish, advances the level,
// pays the first-place key, unlocks the themes the new level reaches and opens the win screen.
// Every finish completes the level; the rank only sizes the prize.
class CampainLogic {
 public:
  // Fresh play information for the profile's level: name, hero, theme and road list.
  static void ResetGame();
  // Installs the hooks and opens the playing state over the main screen.
  static void StartGame();

  // The player asked to leave: the race freezes under the pause popup, whose answer (true for
  // home) goes to exitPlaying once the time scale is back to 1.
  static void OnLeave(PlayInfo::Answer exitPlaying);
  // A losing outcome: the continue offer; a watched ad lets the race go on.
  static void OnLosing(PlayInfo::Answer exitPlaying);
  static void OnLosed(PlayInfo::Done exitPlaying);
  static void OnWin(PlayInfo::Done exitPlaying);
  // The win screen's way back: a fresh main screen, the history cleared.
  static void ReturnToMain();

  // Gems for finishing at rank (1 = first); 0 for a rank without a prize.
  static int CalcualateRankReward(int rank);
};

}  // namespace Zel
