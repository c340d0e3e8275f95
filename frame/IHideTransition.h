#pragma once

namespace Lumora {

// A show/hide element of a screen: GameState::PreClose asks each one in the screen's hierarchy
// to hide and waits for the longest.
class IHideTransition {
 public:
  virtual ~IHideTransition() = default;
  // Starts hiding; returns the seconds the transition takes.
  virtual float HideTransition() = 0;
};

}  // namespace Lumora
