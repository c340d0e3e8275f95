/*
 * Folds three keys into one virtual finger by polling the input facade; Held and Pressed both end
 * in the same PlayIsUncovered test.
 */
#include "game/race/FingerKeys.h"

#include "engine/input/Input.h"
#include "frame/GameManager.h"
#include "frame/console/Console.h"

namespace Zel {

namespace {
constexpr Engine::Key kKeys[] = {Engine::Key::Space, Engine::Key::Enter, Engine::Key::PadA};
}

bool FingerKeys::PlayIsUncovered() {
  if (Lumora::GameManager::CurrentPopup()) return false;
  Lumora::Console* console = Lumora::Console::instance.Get();
  return !(console && console->Shown());
}

bool FingerKeys::Held() {
  bool held = false;
  for (Engine::Key k : kKeys) held = held || Engine::Input::GetKey(k);
  return held && PlayIsUncovered();
}

// Space going down while Enter is held gives false, as the finger was already down; two keys going
// down in the same frame count as one press.
bool FingerKeys::Pressed() {
  bool down = false;
  for (Engine::Key k : kKeys) {
    if (Engine::Input::GetKeyDown(k))
      down = true;
    else if (Engine::Input::GetKey(k))
      return false;  // another key was already holding
  }
  return down && PlayIsUncovered();
}

}  // namespace Zel
