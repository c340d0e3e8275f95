#pragma once
#include "frame/Base.h"

namespace Lumora {

// Base of every full-screen state and popup. Screens are opened by type from the template
// "States/" + class name, and keep that name.
class GameState : public Base {
 public:
  // Hides the screen's show/hide elements; the caller destroys the screen after the returned
  // seconds (the longest hide).
  virtual float PreClose();
  // The back key or a close button: closes the screen through the game manager unless a screen
  // decides otherwise.
  virtual void Back();
  // Names the object after the screen's registered type, the naming rule of templates.
  void Reset();
};

}  // namespace Lumora
