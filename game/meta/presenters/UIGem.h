#pragma once
#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

namespace Zel {

// A gem icon drawn towards its anchor point (its anchored position eases to zero).
class UIGem : public Engine::Component {
 public:
  static constexpr float magnetSpeed = 5;
  Engine::Ref<Engine::RectTransform> rectTransform;
  void OnCreate() override;
  void OnFrame() override;
};

}  // namespace Zel
