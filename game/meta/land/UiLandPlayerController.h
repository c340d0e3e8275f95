#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/EventTrigger.h"
#include "game/race/UiPlayerControllerBase.h"

namespace Zel {

// The touch area over a land: a drag pans the camera with a smoothed velocity that keeps
// gliding after the finger lifts; a tap (no drag) clicks the land item under the finger.
class UiLandPlayerController : public UiPlayerControllerBase {
 public:
  Engine::Ref<Engine::UI::EventTrigger> eventTrigger;
  ZEL_FIELDS(UiPlayerControllerBase, eventTrigger)

  bool dragging = false;
  // Shared by every visit: the glide carries over when the screen is left and re-entered.
  static inline glm::vec2 blendedDelta{0};
  static inline glm::vec2 blendedDeltaDest{0};

  glm::vec2 Delta() const { return blendedDelta; }

  void OnStart() override;
  void OnFrame() override;
  void OnDisable() override;
};

}  // namespace Zel
