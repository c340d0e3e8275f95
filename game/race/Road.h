#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace Zel {

// A track section. Sections chain as they are enabled: each moves to the end marker of the
// previous one and takes its forward axis, then offers its own end marker to the next.
class Road : public Engine::Component {
 public:
  Engine::Ref<Engine::SceneObject> end;
  ZEL_FIELDS(Engine::Component, end)

  // World z of the most recently placed end marker: the track's length once it is laid.
  static inline float distance = 0;
  // End markers of the enabled sections, in placement order.
  static inline std::vector<Engine::Ref<Engine::SceneObject>> path;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace Zel
