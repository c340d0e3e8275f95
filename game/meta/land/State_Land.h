#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "frame/GameState.h"
#include "game/meta/land/UiLandPlayerController.h"

namespace Zel {

class LandItem;

// The land screen: loads an open land's scene, pans the camera over it as the player drags,
// passes taps to the land's items, and on the first visit makes the player unlock the first item.
// Its back returns to the previous screen, or to the main screen when there is none.
class State_Land : public Lumora::GameState {
 public:
  // How long after opening the tutorial comes up.
  static constexpr double kTutorialDelay = 1;
  // The newest land this player has been shown (profile value), so a land opened since is
  // announced once.
  static constexpr const char* kShownLandKey = "Land.Shown";

  Engine::Ref<UiLandPlayerController> playerController;
  std::vector<Engine::Ref<Engine::SceneObject>> hideOnTutorial;
  std::vector<Engine::Ref<Engine::SceneObject>> showOnTutorial;
  Engine::Ref<Engine::SceneObject> shopButton;
  Engine::Ref<Engine::UI::Button> unlockFirstItem;
  Engine::Ref<Engine::UI::Button> backButton;
  Engine::Ref<Engine::UI::Button> mapButton;
  // The land's music track and its volume and fades.
  int music = 2;
  float musicVolume = 2;
  float musicFadeIn = 2;
  float musicFadeOut = 1;
  ZEL_FIELDS(Lumora::GameState, playerController, hideOnTutorial, showOnTutorial, shopButton,
             unlockFirstItem, backButton, mapButton, music, musicVolume, musicFadeIn, musicFadeOut)

  // The camera position of the last land frame; zero before the first.
  static inline glm::vec3 cameraPosition{0};

  // Opens the land screen as the current state, keeping the history so back returns.
  static State_Land* Open();

  // Clears the race, loads land landId (the newest open land instead when landId is not open)
  // and plays the show transition.
  void Setup(int landId);
  // The land this screen loaded, or -1.
  int LandId() const { return landId_; }
  void ToggleTutorial(bool show);
  bool TutorialShown() const { return tutorialShown_; }
  // The item the tutorial asks the player to unlock: the first locked item of the land.
  static LandItem* TutorialItem();

  void Back() override;
  void OnStart() override;
  void OnLateFrame() override;

 private:
  Engine::Routine StartSequence();
  void TutorialPress();
  void PlaceTutorialButton();

  int landId_ = -1;
  bool tutorialShown_ = false;
};

}  // namespace Zel
