#include "frame/ui/UiJuicyButton.h"

namespace Lumora {

void UiJuicyButton::OnCreate() {
  if (!button) button = GetComponentInChildren<Engine::UI::Button>(true);
  if (!caption) caption = GetComponentInChildren<Engine::UI::Text>(true);
  if (particles.empty())
    for (UiParticle* p : GetSceneObject()->GetComponentsInChildren<UiParticle>(true))
      particles.emplace_back(p);
  if (!canvasGroup) canvasGroup = GetComponentInChildren<Engine::CanvasGroup>(true);
  // Fading needs a group; a button authored without one gets its own.
  if (!canvasGroup) canvasGroup = GetSceneObject()->AddComponent<Engine::CanvasGroup>();
  if (button) {
    clickHook_ = button->onClick.Add([this] { OnClick.Invoke(); });
    // The canvas group fades the whole button; the button's own tint would fade it twice.
    disabledColorAlpha = button->colors.disabledColor.a;
    button->colors.disabledColor.a = 1;
  }
}

void UiJuicyButton::OnStart() {
  for (auto& p : particles)
    if (p) p->Play();
}

void UiJuicyButton::OnDestroy() {
  if (button && clickHook_) button->onClick.Remove(clickHook_);
}

void UiJuicyButton::SetText(const std::string& text) {
  if (caption) caption->text = text;
}

void UiJuicyButton::SetInteractable(bool value) {
  for (auto& p : particles)
    if (p) p->SetIsPlaying(value);
  if (canvasGroup) {
    canvasGroup->blocksRaycasts = value;
    canvasGroup->alpha = value ? 1.0f : disabledColorAlpha;
  }
}

void UiJuicyButton::SetActive(bool value) {
  if (button) button->GetSceneObject()->SetActive(value);
}

}  // namespace Lumora
