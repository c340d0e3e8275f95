#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/AudioClip.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "frame/GameState.h"

namespace Lumora {

// The framework's generic confirmation popup: a message, OK and cancel buttons, an optional
// full-screen cancel button behind the box; the answer goes to one callback.
class Popup_Confirm : public GameState {
 public:
  float minHeight = 200;
  float maxHeight = 450;
  float buttonSize = 55;
  Engine::Ref<Engine::RectTransform> panel;
  Engine::Ref<Engine::UI::Text> descLabel;
  Engine::Ref<Engine::UI::Button> okButton;
  Engine::Ref<Engine::UI::Button> cancelButton;
  Engine::Ref<Engine::UI::Button> backgroundCancelButton;
  // Played when OK or cancel is pressed (a tap beside the box stays quiet), like every button.
  std::shared_ptr<Engine::AudioClip> clickSound;
  std::function<void(bool)> callbackFunc;
  ZEL_FIELDS(GameState, minHeight, maxHeight, buttonSize, panel, descLabel, okButton, cancelButton,
             backgroundCancelButton, clickSound)

  Popup_Confirm* Setup(bool displayOkButton, bool displayCancelButton,
                       std::function<void(bool)> callback);
  Popup_Confirm* Setup(const std::string& desc, bool displayOkButton, bool displayCancelButton,
                       std::function<void(bool)> callback);
  // With args (even empty) the text is formatted: {0}, {1}... and {{ }} for braces.
  Popup_Confirm* SetText(const std::string& desc,
                         std::optional<std::vector<std::string>> args = std::nullopt);
  void Close(bool isok);
  void Back() override;
  void OnStart() override;

  // Composite formatting with {n} placeholders; a placeholder without an argument stays as is.
  static std::string Format(const std::string& text, const std::vector<std::string>& args);

 private:
  void Hook(Engine::UI::Button* button, bool answer, bool clicks);
  // Puts a button at its laid-out x when it has a partner, in the middle when alone.
  static void Place(Engine::UI::Button* button, std::optional<float>& laidOutX, bool beside);
  std::vector<std::pair<Engine::Ref<Engine::UI::Button>, uint64_t>> hooks_;
  bool answered_ = false;
  std::optional<float> okX_, cancelX_;
};

}  // namespace Lumora
