#pragma once
#include <functional>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "frame/GameState.h"

namespace Zel {

// Asks for a star rating; good ratings go to the application's store page.
class Popup_Rateus : public Lumora::GameState {
 public:
  std::vector<Engine::Ref<Engine::SceneObject>> stars;
  Engine::Ref<Engine::UI::Button> closeButton;
  Engine::Ref<Engine::UI::Button> sendButton;
  ZEL_FIELDS(Lumora::GameState, stars, closeButton, sendButton)

  std::function<void()> onCloseFunc;

  Popup_Rateus* Setup(std::function<void()> onClose);
  // The star control: chooses value stars.
  void SetRate(int value);
  // Closes, then sends a good rating to the store.
  void Send();
  void Back() override;
  void OnStart() override;

 private:
  bool closed_ = false;
};

}  // namespace Zel
