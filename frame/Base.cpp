/*
 * Passes a component's visibility, rectangle and destruction calls on to its scene object and the
 * world, and runs delayed callbacks as routines.
 */
#include "frame/Base.h"

#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"

namespace Lumora {

bool Base::Visible() const {
  return GetSceneObject()->ActiveSelf();
}

void Base::SetVisible(bool visible) {
  GetSceneObject()->SetActive(visible);
}

Engine::RectTransform* Base::rectTransform() const {
  return Engine::RectTransform::Of(GetSceneObject());
}

Engine::RectTransform* Base::parentRectTransform() const {
  return Engine::RectTransform::Of(GetSceneObject()->Parent());
}

void Base::DestroySceneObject(float delay) {
  Engine::World::Get().Destroy(GetSceneObject(), delay);
}

void Base::DestroyScript(float delay) {
  Engine::World::Get().Destroy(this, delay);
}

void Base::DelayCall(float seconds, std::function<void()> callback) {
  // Calling an empty std::function throws, so it is dropped before either path.
  if (!callback) return;
  if (seconds > 0.001f) {
    StartRoutine(DelayRoutine(seconds, std::move(callback)));
  } else {
    callback();
  }
}

// Static and taking the callback by value, so the suspended routine holds its own copy after
// DelayCall has returned.
Engine::Routine Base::DelayRoutine(double seconds, std::function<void()> callback) {
  co_await Engine::WaitSeconds(seconds);
  callback();
}

}  // namespace Lumora
