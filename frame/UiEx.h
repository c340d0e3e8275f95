#pragma once
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace Lumora {

class ButtonEx {
 public:
  // Gives the button a canvas group when it has none, fades it to the normal or the disabled
  // colour's alpha and sets the interactable flag.
  static void SetInteractable(Engine::UI::Button& button, bool interactable);
  // The first active text label on the button or below it.
  static void SetText(Engine::UI::Button& button, const std::string& text);
};

class ImageEx {
 public:
  // fill := clamp(value / max, 0, 1), in double precision.
  static void SetFillAmount(Engine::UI::Image& image, double value, double max);
};

}  // namespace Lumora
