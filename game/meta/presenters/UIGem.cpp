/*
 * Moves an icon by a share of its remaining distance each frame, so it slows down as it nears the
 * anchor.
 */
#include "game/meta/presenters/UIGem.h"
#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace Zel {

void UIGem::OnCreate() {
  rectTransform = GetSceneObject()->GetComponent<Engine::RectTransform>();
}

void UIGem::OnFrame() {
  if (!rectTransform) return;
  glm::vec2 p = rectTransform->AnchoredPosition();
  // A 0.02 s frame covers a tenth of the way.
  float t = std::min(1.0f, Engine::Time::DeltaTime() * magnetSpeed);
  rectTransform->SetAnchoredPosition(p + (glm::vec2(0) - p) * t);
}

}  // namespace Zel
