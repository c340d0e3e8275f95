#pragma once
#include "engine/ui/Button.h"
#include "frame/GameState.h"
#include "game/race/PlayerController.h"

namespace Zel {

// The playing state: forwards the touch control to the player's runner, starts the race and
// hands its end, and the back key, to whoever prepared the play information.
class State_Playing : public Lumora::GameState {
 public:
  Engine::Ref<PlayerController> controller;
  Engine::Ref<Engine::UI::Button> pauseButton;
  ZEL_FIELDS(Lumora::GameState, controller, pauseButton)

  // Game seconds at which the race started.
  double startedAt = 0;

  void Back() override;
  void GameFinished();

  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void OnPhysicsStep() override;
  // A window that loses focus mid-race pauses it, as the back key does.
  void OnApplicationPause(bool paused) override;

 private:
  bool finished_ = false;
  bool started_ = false;
};

}  // namespace Zel
