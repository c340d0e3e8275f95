#pragma once
#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "frame/Base.h"

namespace Lumora {

// On the content of a scroll view (whose parent is the viewport): switches off the rows that are
// out of view, so long lists cost only what shows. Polls every kPollSeconds while enabled.
class UIScrollOptimizer : public Base {
 public:
  enum class ScrollDirection { Horisontal = 0, Vertical = 1 };
  static constexpr float kPollSeconds = 0.25f;

  glm::vec2 extraOffset{0, 0};
  bool manageChild = true;  // keep rows active and switch their children instead
  ScrollDirection scrollDirection = ScrollDirection::Vertical;
  ZEL_FIELDS(Base, extraOffset, manageChild, scrollDirection)

  // Whether a row lies in the viewport at the content's present position.
  bool IsVisible(const Engine::RectTransform& row) const;
  // One pass over the rows.
  void Refresh();

  void OnStart() override;
  void OnEnable() override;

 private:
  void TakeRects();
  Engine::Routine Poll();

  Engine::Ref<Engine::RectTransform> own_;
  Engine::Ref<Engine::RectTransform> viewport_;
};

}  // namespace Lumora
