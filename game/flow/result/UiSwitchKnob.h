#pragma once
#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"

namespace Zel {

// The knob of an on/off switch: it slides to the right end when the toggle is on and to the
// left end when it is off, so the switch reads at a glance and moves under the finger. It sits
// on the toggle's own object, above the "on" fill, which the toggle shows and hides.
class UiSwitchKnob : public Engine::Component {
 public:
  Engine::Ref<Engine::UI::Toggle> toggle;
  Engine::Ref<Engine::RectTransform> knob;
  float margin = 12;  // pixels between the knob and the switch's end
  float slideSeconds = 0.15f;
  ZEL_FIELDS(Engine::Component, toggle, knob, margin, slideSeconds)

  // Finds the knob (a child named "Knob" anywhere under the toggle), puts it on the toggle's
  // object and adds the component; nothing when there is no knob.
  static UiSwitchKnob* Attach(Engine::UI::Toggle* toggle);

  // The knob's x at rest for a state: the ends of the switch.
  float RestX(bool on) const;

  void OnEnable() override;
  void OnFrame() override;

 private:
  float from_ = 0;
  float t_ = 1;  // 0..1 through a slide
  bool shownOn_ = false;
};

}  // namespace Zel
