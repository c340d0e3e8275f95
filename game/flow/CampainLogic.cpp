/*
 * Drives the campaign from one race to the next through static functions that share the static
 * PlayInfo and the profile. ResetGame prepares PlayInfo, StartGame installs the hooks and opens
 * State_Playing, and the hooks then answer the race. OnWin stores the new level and the prize and
 * opens State_Win, whose callback ReturnToMain leads back to State_Main.
 */
#include "game/flow/CampainLogic.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "frame/GameManager.h"
#include "game/data/Config.h"
#include "game/data/Profile.h"
#include "game/data/factory/Factory.h"
#include "game/flow/State_Main.h"
#include "game/flow/result/Popup_Pause.h"
#include "game/flow/result/Popup_Prelose.h"
#include "game/flow/result/Rateus.h"
#include "game/flow/result/State_Win.h"
#include "game/meta/Land.h"
#include "game/race/LevelCreator.h"
#include "game/race/State_Playing.h"

namespace Zel {

void CampainLogic::ResetGame() {
  LevelCreator::PreparePlayInfo(Profile::Level());
}

void CampainLogic::StartGame() {
  // The hooks go in before the state opens, so the race does not start without them.
  PlayInfo::onLeave = &OnLeave;
  PlayInfo::onLosing = &OnLosing;
  PlayInfo::onLosed = &OnLosed;
  PlayInfo::onWin = &OnWin;
  Lumora::GameManager::OpenState<State_Playing>(false);
}

void CampainLogic::OnLeave(PlayInfo::Answer exitPlaying) {
  Engine::Time::SetTimeScale(0);
  auto* popup = Lumora::GameManager::OpenPopup<Popup_Pause>();
  if (!popup) {
    // Without the popup nobody could answer: the race must not stay frozen.
    Engine::Time::SetTimeScale(1);
    return;
  }
  popup->Setup([exitPlaying = std::move(exitPlaying)](bool home) {
    Engine::Time::SetTimeScale(1);
    if (exitPlaying) exitPlaying(home);
  });
}

void CampainLogic::OnLosing(PlayInfo::Answer exitPlaying) {
  auto* popup = Lumora::GameManager::OpenPopup<Popup_Prelose>();
  if (!popup) return;
  popup->Setup([exitPlaying = std::move(exitPlaying)](bool keepmove) {
    // The popup answers whether to keep moving, while the race asks whether to leave, hence the
    // negation.
    if (exitPlaying) exitPlaying(!keepmove);
  });
}

void CampainLogic::OnLosed(PlayInfo::Done) {}

void CampainLogic::OnWin(PlayInfo::Done) {
  Rateus::AddJoy(1);
  Engine::Time::SetTimeScale(1);
  // Themes are checked against the raised level: a win at level 4 stores 5 and unlocks a theme
  // whose reachLevel is 5.
  const int level = Profile::Level() + 1;
  Profile::SetLevel(level);

  // If the theme list cannot be read, the count stays 0 and the rest of the win still goes on.
  size_t themes = 0;
  try {
    themes = Factory::Themes::All().size();
  } catch (const std::exception& e) {
    Engine::Log::Error(std::string("Themes: ") + e.what());
  }
  for (size_t id = 0; id < themes; ++id) {
    const int32_t themeId = static_cast<int32_t>(id);
    if (Profile::HasTheme(themeId)) continue;
    // Factory lookups by id throw when they find nothing; catching per theme lets the remaining
    // ones still be checked.
    try {
      ThemeConfig theme = Factory::Themes::Get(themeId);
      if (theme.unlockType == UnlockType::ReachLevel && level >= theme.reachLevel)
        Profile::AddTheme(themeId);
    } catch (const std::exception& e) {
      Engine::Log::Error("Theme " + std::to_string(id) + ": " + e.what());
    }
  }

  const int rank = PlayInfo::stats.rank;
  PlayInfo::reward.gems = CalcualateRankReward(rank);
  if (auto* win = Lumora::GameManager::OpenState<State_Win>(false)) win->Setup(&ReturnToMain);
  if (rank == 1) {
    Land::EarnKey(1);
    Profile::SetWinCount(Profile::WinCount() + 1);
  }
}

void CampainLogic::ReturnToMain() {
  Engine::Time::SetTimeScale(1);
  Lumora::GameManager::ClosePopup(true);
  Engine::Log::Info("Open State Main...");
  Lumora::GameManager::OpenState<State_Main>(true);
}

int CampainLogic::CalcualateRankReward(int rank) {
  const auto& prizes = Config::Rewards().levelEndPrizes;
  // With prizes 40, 30, 20, 10, rank 2 reads index 1 and pays 30, while rank 0 (the reset value)
  // and rank 5 pay 0.
  if (rank < 1 || static_cast<size_t>(rank) > prizes.size()) return 0;
  return prizes[static_cast<size_t>(rank - 1)];
}

}  // namespace Zel
