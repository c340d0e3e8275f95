#include "game/race/PlayerHUD.h"

#include <algorithm>

#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/PictureWork.h"
#include "game/race/Player.h"

namespace Zel {

namespace {

bool Overlap(const glm::vec4& a, const glm::vec4& b) {
  return a.x < b.z && b.x < a.z && a.y < b.w && b.y < a.w;
}

// The screen rectangle of a HUD's world rectangle moved up by lift metres; false when any corner
// is behind the camera.
bool Project(Engine::Camera& cam, const Engine::RectTransform& rect, float lift, glm::vec4& out) {
  out = glm::vec4(1e9f, 1e9f, -1e9f, -1e9f);
  for (glm::vec3 c : rect.GetWorldCorners()) {
    const glm::vec3 p = cam.WorldToScreenPoint(c + glm::vec3(0, lift, 0));
    if (p.z <= 0.05f) return false;
    out = {std::min(out.x, p.x), std::min(out.y, p.y), std::max(out.z, p.x), std::max(out.w, p.y)};
  }
  return true;
}

}  // namespace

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
  baseY_ = state == PositionState::Top ? topY : normalY;
  ApplyY();
}

void PlayerHUD::ApplyY() {
  if (!rect) return;
  glm::vec2 p = rect->AnchoredPosition();
  rect->SetAnchoredPosition({p.x, baseY_ + lift_});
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

void PlayerHUD::OnEnable() {
  all_.push_back(this);
}

void PlayerHUD::OnDisable() {
  std::erase(all_, this);
}

void PlayerHUD::OnFrame() {
  // Turning, lifting and fading the labels only shapes the picture; the combo and the rank they
  // show are still set by their owners.
  if (!Engine::PictureWork::Wanted()) return;
  if (comboBack)
    comboBack->GetTransform().SetLocalScale(glm::vec3(1) * std::min(1.0f, comboPercent * 20));
  if (Engine::Camera* cam = Engine::Camera::Main()) {
    Engine::Transform& t = GetTransform();
    t.LookAt(t.Position() + cam->GetTransform().Forward(), cam->GetTransform().Up());
  }
}

void PlayerHUD::OnLateFrame() {
  if (!Engine::PictureWork::Wanted()) return;
  // After every HUD has turned to the camera this frame: the first one lays them all out.
  if (laidOutFrame_ != Engine::Time::FrameCount()) {
    laidOutFrame_ = Engine::Time::FrameCount();
    LayOutAll();
  }
  const float step = fadeSpeed * Engine::Time::UnscaledDeltaTime();
  alpha_ += std::clamp(targetAlpha_ - alpha_, -step, step);
  if (group) group->alpha = alpha_;
}

void PlayerHUD::LayOutAll() {
  Engine::Camera* cam = Engine::Camera::Main();
  if (!cam) return;
  const glm::vec3 eye = cam->GetTransform().Position();
  struct Entry {
    PlayerHUD* hud;
    float distance;
  };
  std::vector<Entry> order;
  for (PlayerHUD* h : all_) {
    if (!h->rect) continue;
    if (Player* p = h->GetComponentInParent<Player>()) h->own_ = !p->IsBot();
    order.push_back({h, glm::distance(eye, h->GetTransform().Position())});
  }
  // The player's own HUD first, then the nearer ones: a farther label gives way.
  std::sort(order.begin(), order.end(), [](const Entry& a, const Entry& b) {
    if (a.hud->own_ != b.hud->own_) return a.hud->own_;
    return a.distance < b.distance;
  });
  std::vector<glm::vec4> placed;
  for (const Entry& e : order) {
    PlayerHUD& h = *e.hud;
    const float span = std::max(h.fadeFar - h.fadeNear, 0.01f);
    const float far = std::clamp((e.distance - h.fadeNear) / span, 0.0f, 1.0f);
    float fade = h.own_ ? 1.0f : 1 - far * far * (3 - 2 * far);
    // Rectangles measured where the HUD stands now, so take its present lift away first.
    float lift = 0;
    glm::vec4 r{0};
    bool onScreen = false;
    if (h.showing && fade > 0) {
      for (int tries = 0; tries < 2; ++tries) {
        lift = h.own_ ? 0 : tries * h.clearLift;
        onScreen = Project(*cam, *h.rect, lift - h.lift_, r);
        if (!onScreen) break;
        bool clear = true;
        for (const glm::vec4& o : placed) clear = clear && !Overlap(r, o);
        if (clear) break;
        if (tries == 1) fade = 0;  // still covered one step up: it stays out of sight
      }
    }
    // A bot's label reaching past the side of the screen would show in part ("2n"): it fades.
    const float width = static_cast<float>(Engine::Screen::Width());
    if (onScreen && !h.own_ && (r.x < 0 || r.z > width)) fade = 0;
    if (!onScreen) fade = 0;
    h.targetAlpha_ = h.showing ? fade : 0;
    h.screenRect_ = onScreen ? r : glm::vec4(0);
    if (fade > 0) {
      placed.push_back(r);
      if (lift != h.lift_) {
        h.lift_ = lift;
        h.ApplyY();
      }
    }
  }
}

}  // namespace Zel
