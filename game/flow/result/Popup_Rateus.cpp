/*
 * Collects a star rating and keeps the choice in the Rateus store instead of in the popup. OnStart
 * clears the old choice and hides the send button, SetRate stores a new one and reveals the
 * button, and both ways out pass through Back.
 */
#include "game/flow/result/Popup_Rateus.h"

#include "frame/ui/UiShowHide.h"

#include "frame/MobileNotification.h"
#include "frame/UiEx.h"
#include "game/flow/result/Rateus.h"

namespace Zel {

Popup_Rateus* Popup_Rateus::Setup(std::function<void()> onClose) {
  onCloseFunc = std::move(onClose);
  return this;
}

void Popup_Rateus::OnStart() {
  // Leaving without a choice keeps 0 stored, so the popup can be offered again later.
  Rateus::SetCurrent(0);
  for (auto& star : stars)
    if (star) star->SetActive(false);
  if (sendButton) sendButton->GetSceneObject()->SetActive(false);
  Lumora::UiShowHide::ShowAll(&GetTransform());
  Engine::Ref<Popup_Rateus> self = this;
  if (closeButton)
    closeButton->onClick.Add([self] {
      if (self) self->Back();
    });
  if (sendButton)
    sendButton->onClick.Add([self] {
      if (self) self->Send();
    });
}

void Popup_Rateus::SetRate(int value) {
  Rateus::SetCurrent(value);
  if (sendButton) sendButton->GetSceneObject()->SetActive(true);
  if (closeButton) Lumora::ButtonEx::SetText(*closeButton, "LATER");
  // Indexes start at 0, so a value of 3 lights stars 0, 1 and 2.
  for (size_t i = 0; i < stars.size(); ++i)
    if (stars[i]) stars[i]->SetActive(static_cast<int>(i) < value);
}

void Popup_Rateus::Back() {
  if (closed_) return;
  closed_ = true;
  GameState::Back();
  if (onCloseFunc) onCloseFunc();
}

void Popup_Rateus::Send() {
  if (closed_) return;
  Back();
  // A rating below the threshold closes the popup without opening the store page.
  if (Rateus::Current() >= Rateus::kGoodRate) Lumora::SocialAndSharing::RateUs();
}

}  // namespace Zel
