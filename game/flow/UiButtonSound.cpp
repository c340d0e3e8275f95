/*
 * Adds a click handler to the neighbouring button; the sound is looked up at each click, not at
 * start.
 */
#include "game/flow/UiButtonSound.h"

#include "engine/ui/Button.h"
#include "frame/AudioManager.h"
#include "game/data/factory/Factory.h"

namespace Zel {

void UiButtonSound::OnStart() {
  auto* button = GetComponent<Engine::UI::Button>();
  if (!button) {
    DestroyScript();
    return;
  }
  button->onClick.Add([] { Lumora::AudioManager::PlaySound(Factory::Sounds().buttonClick); });
}

}  // namespace Zel
