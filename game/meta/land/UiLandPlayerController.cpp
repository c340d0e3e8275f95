/*
 * Turns drags on the touch area into a smoothed velocity and taps into clicks. Each frame the
 * scaled drag becomes the target, the shared blended value moves towards it, and State_Land
 * applies that value to the camera in its late frame.
 */
#include "game/meta/land/UiLandPlayerController.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/ProcessReset.h"
#include "engine/core/Time.h"
#include "game/data/Config.h"
#include "game/race/pieces/ColliderEvents.h"

namespace Zel {

void UiLandPlayerController::OnStart() {
  if (!eventTrigger) {
    Engine::Log::Error("[Land] the land's touch area has no event trigger");
    return;
  }
  using Type = Engine::UI::EventTriggerType;
  Engine::Ref<UiLandPlayerController> self(this);
  eventTrigger->Add(Type::BeginDrag, [self](Engine::UI::PointerEventData&) {
    if (self) self->dragging = true;
  });
  eventTrigger->Add(Type::EndDrag, [self](Engine::UI::PointerEventData&) {
    if (self) self->dragging = false;
  });
  eventTrigger->Add(Type::PointerClick, [self](Engine::UI::PointerEventData&) {
    // A click raised before the drag has ended is dropped, so letting go after a pan does not
    // press an item.
    if (self && !self->dragging) ColliderEvents::CheckClicked();
  });
}

void UiLandPlayerController::OnDisable() {
  // Switched off under the finger, the drag never ends here: the next tap must still click.
  dragging = false;
}

void UiLandPlayerController::OnFrame() {
  BaseUpdate();
  const auto& camera = Config::StaticData().metaCamera;
  blendedDeltaDest = delta * camera.moveSpeed;
  // Capped at 1 so that a long frame lands on the target instead of overshooting it.
  const float t = std::clamp(Engine::Time::UnscaledDeltaTime() * camera.blendSpeed, 0.0f, 1.0f);
  blendedDelta += (blendedDeltaDest - blendedDelta) * t;
  // Used up here: a frame that adds no drag aims for zero, which lets the glide die away.
  delta = glm::vec2(0);
}

namespace {
// The land's walker starts at rest.
void ResetLandPlayer() {
  UiLandPlayerController::blendedDelta = glm::vec2(0);
  UiLandPlayerController::blendedDeltaDest = glm::vec2(0);
}
const Engine::ResetHook resetHook(Engine::ProcessReset::Layer::Game,
                                  Engine::ProcessReset::Depth::Process, "land-player",
                                  ResetLandPlayer);
}  // namespace

}  // namespace Zel
