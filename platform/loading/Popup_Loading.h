#pragma once
#include <cstdint>

#include "engine/ui/Button.h"
#include "frame/GameState.h"

namespace Zel {

// Covers the screen from the first scene until the loader is done (and at least 3 seconds after
// start). While the store demands an update it stays for good and offers the update instead.
class Popup_Loading : public Lumora::GameState {
 public:
  Engine::Ref<Engine::SceneObject> defaultObject;  // the normal loading content
  Engine::Ref<Engine::SceneObject> updateObject;   // the forced-update content
  Engine::Ref<Engine::UI::Button> updateButton;
  ZEL_FIELDS(Lumora::GameState, defaultObject, updateObject, updateButton)

  // The open popup, none while closed.
  static Engine::Ref<Popup_Loading> instance;
  // Open requests not yet matched by a Hide.
  static int32_t count;

  // One more request; the first opens the popup.
  static void Show();
  // One request less; the last closes the popup. Nothing while closed or the update is forced.
  static void Hide();
  // True while the store demands an update.
  static bool UpdateForced();
  // Closed and no requests (tests).
  static void ResetAll();

  // The loading screen ignores the back key.
  void Back() override {}
  void OnStart() override;
  void OnFrame() override;
  void OnDestroy() override;
};

// The loading screen as the rest of the game calls it.
class Loading {
 public:
  static void Show() { Popup_Loading::Show(); }
  static void Hide() { Popup_Loading::Hide(); }
};

}  // namespace Zel
