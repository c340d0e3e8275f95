#pragma once
#include <vector>

#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Text.h"
#include "frame/GameState.h"

namespace Zel {

// The hub between races: the level, the gems and keys, the way to the next land, the land, shop
// and settings buttons, and the control that starts the next campaign race. Created afresh each
// time it opens; creating it prepares the level that its start control plays.
class State_Main : public Lumora::GameState {
 public:
  static constexpr float kStartDelay = 1.5f;
  static constexpr int32_t kInstaGift = 300;

  Engine::Ref<Engine::UI::EventTrigger> startButton;
  Engine::Ref<Engine::UI::Text> landLockText;
  Engine::Ref<Engine::UI::Text> shopLockText;
  std::vector<Engine::Ref<Engine::SceneObject>> landTutorial;
  Engine::Ref<Engine::SceneObject> normalTutorial;
  Engine::Ref<Engine::UI::Button> instaButton;
  ZEL_FIELDS(Lumora::GameState, startButton, landLockText, shopLockText, landTutorial,
             normalTutorial, instaButton)

  // Whether a press on the start control starts the race yet.
  bool StartLive() const { return startLive_; }

  // Asks "Quit the game?"; yes quits the application.
  void Back() override;
  void OnCreate() override;
  void OnStart() override;
  // Space, Enter or a game-pad's A start the race like a press on the track.
  void OnFrame() override;

  // True when a point lies on one of the screen's panels (bars, progress, inventory): a press
  // there belongs to the panel, not to the start area under it.
  bool OnPanel(const glm::vec2& screenPoint, const Engine::Component* camera = nullptr) const;
  static constexpr float kPanelAlpha = 0.5f;  // backings at least this opaque are panels

 private:
  Engine::Routine StartSequence();
  void OnInsta();
  void OnStartPressed();

  bool startLive_ = false;
  bool started_ = false;
};

}  // namespace Zel
