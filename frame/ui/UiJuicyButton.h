#pragma once
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "frame/Base.h"
#include "frame/ui/particles/UiParticle.h"

namespace Lumora {

// A lively button: a caption, sparkles while it can be pressed, and a fade through its canvas
// group (not the button's own tint) when it cannot.
class UiJuicyButton : public Base {
 public:
  Engine::Ref<Engine::UI::Button> button;  // found on the object or below when not set
  Engine::Ref<Engine::UI::Text> caption;
  std::vector<Engine::Ref<UiParticle>> particles;
  Engine::Ref<Engine::CanvasGroup> canvasGroup;
  float disabledColorAlpha = 1;  // the button's disabled alpha, taken when created
  ZEL_FIELDS(Base, button, caption, particles, canvasGroup)

  Engine::Event<> OnClick;

  void SetText(const std::string& text);
  // Sparkles and input on or off; the button's own interactable flag stays as it is.
  void SetInteractable(bool value);
  void SetActive(bool value);

  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

 private:
  uint64_t clickHook_ = 0;
};

}  // namespace Lumora
