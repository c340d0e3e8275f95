#pragma once
#include <string>

#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frame/Base.h"

namespace Zel {

// The main screen's inventory bar: fills towards the wins of the current step, opens the reward
// popup when the step's target is reached, and hides once the steps or the heroes run out.
class UIInventory : public Lumora::Base {
 public:
  Engine::Ref<Engine::UI::Image> filler;
  Engine::Ref<Engine::UI::Text> percentText;
  float fillDuration = 0.5f;
  float delay = 1;
  float goalPercent = 0;
  ZEL_FIELDS(Lumora::Base, filler, percentText, fillDuration, delay)

  // Where the bar stands, kept across main screens so only new progress animates; -1 until the
  // bar has been shown once.
  static inline float lastPercent = -1;

  // Recomputes where the bar should stand, or hides it when nothing is left to win.
  void Init();
  void OnStart() override;

  // The label for a value: value x 100 rounded up, then "%".
  static std::string PercentText(float value);

 private:
  Engine::Routine Fill();
  void Show(float value);
};

}  // namespace Zel
