#pragma once
#include <string>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "frame/Base.h"

namespace Lumora {

// A short message near the bottom of the screen that fades in, stays a moment and fades out,
// over every screen and popup and never taking a tap ("Screenshot saved"). One at a time: a new
// message replaces the one showing.
class UiToast : public Base {
 public:
  static constexpr float kFadeSeconds = 0.2f;

  // Shows text for seconds (real time: a paused game still shows it).
  static void Show(const std::string& text, float seconds = 2.0f);
  // The message on screen, empty when none (tests).
  static std::string Showing();
  // Installs the desktop messages of the engine layer (F12's screenshot).
  static void InstallEngineMessages();

  Engine::Ref<Engine::CanvasGroup> group;
  Engine::Ref<Engine::UI::Text> label;

  void OnFrame() override;
  void OnDestroy() override;

 private:
  static UiToast* Ensure();
  float shownFor_ = 0;
  float seconds_ = 0;
};

}  // namespace Lumora
