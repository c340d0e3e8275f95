/*
 * Subscribes to its own object's button at start; the screen is looked up at press time, and a
 * destroyed component ignores the click.
 */
#include "game/flow/result/UiBackButton.h"

#include "engine/ui/Button.h"
#include "frame/GameState.h"

namespace Zel {

void UiBackButton::OnStart() {
  auto* button = GetComponent<Engine::UI::Button>();
  if (!button) return;
  Engine::Ref<UiBackButton> self = this;
  button->onClick.Add([self] {
    if (!self) return;
    if (auto* screen = self->GetComponentInParent<Lumora::GameState>(true)) screen->Back();
  });
}

}  // namespace Zel
