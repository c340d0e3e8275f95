#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/input/ScriptedInput.h"
#include "game/race/RaceResult.h"
#include "game/race/State_Playing.h"

namespace Zel {

class State_Main;

class State_Win;

// Drives the campaign's screens for --autoplay the way a finger would: presses the main
// screen's start control, puts the autopilot on the runner when the race opens, leaves the win
// screen by its no button and dismisses any other popup with the back key, all through the
// input facade at the controls' screen positions. It also reports every finished race as one
// JSON line on standard output and quits after the wanted number of races.
class ScreenPilot : public Engine::Component {
 public:
  // A hidden object kept across scene loads; races 0 plays on without end, press false only
  // reports (a person plays).
  static ScreenPilot* Install(int races, bool press);

  int races = 0;
  bool press = true;
  int finished = 0;

  void OnCreate() override;
  void OnDestroy() override;
  void OnFrame() override;

 private:
  void OnOpened(Lumora::GameState* screen);
  void Tap(Engine::Component* control);
  void TapStart(State_Main& main);
  void Report();

  std::shared_ptr<Engine::ScriptedInput> finger_ = std::make_shared<Engine::ScriptedInput>();
  uint64_t openedId_ = 0;
  Engine::Ref<State_Playing> playing_;
  Engine::Ref<Lumora::GameState> tapped_;
  double tappedAt_ = 0;
  Engine::Ref<Lumora::GameState> popup_;
  double popupSince_ = 0;
  bool pending_ = false;
  RaceResult result_;
  int gemsBefore_ = 0;
};

}  // namespace Zel
