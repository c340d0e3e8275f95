#pragma once
#include <cstdint>
#include <memory>

#include "engine/assets/AssetField.h"
#include "engine/assets/AudioClip.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "frame/GameState.h"

namespace Zel {

// Opens over the main screen when the device is offline (from a remotely set level on) and
// cannot be dismissed until the network is back; it shakes when the player tries.
class Popup_Internet : public Lumora::GameState {
 public:
  static constexpr const char* kMinLevelKey = "Popup_Internet.MinLevel";
  static constexpr float kShakeSeconds = 0.5f;
  static constexpr float kShakeOffset = 10;

  Engine::Ref<Engine::UI::Button> backButton;
  // Played at each press of the button, like every other button's click.
  std::shared_ptr<Engine::AudioClip> clickSound;
  ZEL_FIELDS(Lumora::GameState, backButton, clickSound)

  Engine::Ref<Engine::RectTransform> window;  // the first child: what shakes
  float shakeTime = kShakeSeconds;            // so it shakes as it appears

  // The lowest profile level at which the popup may open (0 when never set).
  static int32_t MinLevel();
  static void SetMinLevel(int32_t level);
  // The state-opened rule: opens the popup over a "Main" state while offline at MinLevel or above.
  static void OnStateOpened(Lumora::GameState* state);

  // Only its button closes it, and only with the network back.
  void Back() override {}
  void OnStart() override;
  void OnFrame() override;

 private:
  void TryClose();

  glm::vec2 restPosition_{0};
};

}  // namespace Zel
