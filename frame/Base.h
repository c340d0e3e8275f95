#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace Engine {
class RectTransform;
}

namespace Lumora {

// The framework's base component: every screen and most UI components derive from it.
class Base : public Engine::Component {
 public:
  // Whether the component's own scene object is active (its own flag, not the hierarchy's).
  virtual bool Visible() const;
  virtual void SetVisible(bool visible);

  // The object's UI rectangle, or none when it is not one; the same for its parent.
  Engine::RectTransform* rectTransform() const;
  Engine::RectTransform* parentRectTransform() const;

  // Destroys the component's scene object after delay game seconds.
  void DestroySceneObject(float delay = 0);
  // Destroys only this component after delay game seconds.
  void DestroyScript(float delay = 0);
  // Calls back after seconds of game time, or at once (before returning) for waits up to a
  // millisecond. The call dies with this component: deactivated or destroyed first, it never runs.
  void DelayCall(float seconds, std::function<void()> callback);

 private:
  static Engine::Routine DelayRoutine(double seconds, std::function<void()> callback);
};

}  // namespace Lumora
