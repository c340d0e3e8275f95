/*
 * Tests the level only at creation; nothing here shows the object again.
 */
#include "game/flow/UiViewOnLevel.h"

#include "game/data/Profile.h"

namespace Zel {

void UiViewOnLevel::OnCreate() {
  if (Profile::Level() <= 1) GetSceneObject()->SetActive(false);
}

}  // namespace Zel
