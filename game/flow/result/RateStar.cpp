/*
 * Passes a press on one star to the rating popup above it, looked up at the time of the click.
 * Without a button or a popup it does nothing.
 */
#include "game/flow/result/RateStar.h"

#include "game/flow/result/Popup_Rateus.h"

namespace Zel {

void RateStar::OnStart() {
  auto* button = GetComponent<Engine::UI::Button>();
  if (!button) return;
  Engine::Ref<RateStar> self = this;
  button->onClick.Add([self] {
    if (!self) return;
    if (auto* popup = self->GetComponentInParent<Popup_Rateus>(true)) popup->SetRate(self->value);
  });
}

}  // namespace Zel
