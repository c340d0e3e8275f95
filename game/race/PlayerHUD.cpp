#include "game/race/PlayerHUD.h"

#include <algorithm>

#include "engine/render/Camera.h"

namespace Zel {

void PlayerHUD::ShowAll() {
  if (showing) return;
  showing = true;
  if (canvas) canvas->SetEnabled(true);
}

void PlayerHUD::HideAll() {
  if (!showing) return;
  showing = false;
  if (canvas) canvas->SetEnabled(false);
}

void PlayerHUD::ChangeState(PositionState state) {
  if (!rect) return;
  glm::vec2 p = rect->AnchoredPosition();
  rect->SetAnchoredPosition({p.x, state == PositionState::Top ? topY : normalY});
}

void PlayerHUD::SetCombo(float percent, const glm::vec4& color) {
  if (comboFiller) {
    comboFiller->SetFillAmount(percent);
    comboFiller->color = color;
  }
  if (comboOutline) comboOutline->effectColor = color;
  comboPercent = percent;
}

void PlayerHUD::SetRank(int newRank) {
  if (newRank == lastRank) return;
  lastRank = newRank;
  static const char* kNumbers[] = {"1", "2", "3", "4"};
  static const char* kSuffixes[] = {"st", "nd", "rd", "th"};
  if (newRank < 1 || newRank > 4) return;
  if (rank) rank->text = kNumbers[newRank - 1];
  if (rankPerfix) rankPerfix->text = kSuffixes[newRank - 1];
}

void PlayerHUD::OnCreate() {
  rect = GetComponent<Engine::RectTransform>();
  ChangeState(PositionState::Normal);
  if (canvas) canvas->worldCamera = Engine::Camera::Main();
}

void PlayerHUD::OnFrame() {
  if (comboBack)
    comboBack->GetTransform().SetLocalScale(glm::vec3(1) * std::min(1.0f, comboPercent * 20));
  if (Engine::Camera* cam = Engine::Camera::Main()) {
    Engine::Transform& t = GetTransform();
    t.LookAt(t.Position() + cam->GetTransform().Forward(), cam->GetTransform().Up());
  }
}

}  // namespace Zel
