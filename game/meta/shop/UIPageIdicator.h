#pragma once
#include <vector>

#include "engine/core/SceneObject.h"
#include "frame/Base.h"

namespace Zel {

// The page dots under the shop's hero slots: one object per page, only the current one lit.
class UIPageIdicator : public Lumora::Base {
 public:
  std::vector<Engine::Ref<Engine::SceneObject>> pages;
  ZEL_FIELDS(Lumora::Base, pages)

  void GoToPage(int index);
};

}  // namespace Zel
