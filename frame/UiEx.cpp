/*
 * Sets the look and state of buttons, their labels and filled images by writing to the engine
 * components.
 */
#include "frame/UiEx.h"

#include <algorithm>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

namespace Lumora {

void ButtonEx::SetInteractable(Engine::UI::Button& button, bool interactable) {
  auto* group = button.GetComponent<Engine::CanvasGroup>();
  // Added on the first call only; later calls find this group and reuse it.
  if (!group) group = button.GetSceneObject()->AddComponent<Engine::CanvasGroup>();
  group->alpha = interactable ? button.colors.normalColor.a : button.colors.disabledColor.a;
  button.SetInteractable(interactable);
}

void ButtonEx::SetText(Engine::UI::Button& button, const std::string& text) {
  if (auto* label = button.GetSceneObject()->GetComponentInChildren<Engine::UI::Text>(false))
    label->text = text;
}

void ImageEx::SetFillAmount(Engine::UI::Image& image, double value, double max) {
  // A max of 0 gives an empty image instead of a division by zero. 30 of 120 fills 0.25, and 150
  // of 120 is held at 1.
  double fill = max != 0 ? value / max : 0;
  image.fillAmount = static_cast<float>(std::clamp(fill, 0.0, 1.0));
}

}  // namespace Lumora
