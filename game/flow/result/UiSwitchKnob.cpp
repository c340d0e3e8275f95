#include "game/flow/result/UiSwitchKnob.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace Zel {

UiSwitchKnob* UiSwitchKnob::Attach(Engine::UI::Toggle* toggle) {
  if (!toggle) return nullptr;
  Engine::Transform* found = nullptr;
  // Depth-first: the first object named "Knob" under the toggle.
  std::vector<Engine::Transform*> open{&toggle->GetTransform()};
  while (!open.empty() && !found) {
    Engine::Transform* t = open.back();
    open.pop_back();
    for (Engine::Transform* c : t->Children()) {
      if (c->GetSceneObject()->Name() == "Knob") {
        found = c;
        break;
      }
      open.push_back(c);
    }
  }
  if (!found) return nullptr;
  auto* rect = Engine::RectTransform::Of(found->GetSceneObject());
  if (!rect) return nullptr;
  // Off the "on" fill, whose hiding would take the knob along, and drawn over it.
  found->SetParent(&toggle->GetTransform(), false);
  found->SetAsLastSibling();
  rect->SetAnchorMin({0.5f, 0.5f});
  rect->SetAnchorMax({0.5f, 0.5f});
  rect->SetPivot({0.5f, 0.5f});
  auto* k = toggle->GetSceneObject()->AddComponent<UiSwitchKnob>();
  k->toggle = toggle;
  k->knob = rect;
  k->shownOn_ = toggle->IsOn();
  k->knob->SetAnchoredPosition({k->RestX(k->shownOn_), 0});
  return k;
}

float UiSwitchKnob::RestX(bool on) const {
  auto* own = Engine::RectTransform::Of(GetSceneObject());
  if (!own || !knob) return 0;
  const float travel = std::max(0.0f, (own->Size().x - knob->Size().x) * 0.5f - margin);
  return on ? travel : -travel;
}

void UiSwitchKnob::OnEnable() {
  // A popup opening shows the switch as it stands, without a slide.
  if (!toggle || !knob) return;
  shownOn_ = toggle->IsOn();
  t_ = 1;
  knob->SetAnchoredPosition({RestX(shownOn_), knob->AnchoredPosition().y});
}

void UiSwitchKnob::OnFrame() {
  if (!toggle || !knob) return;
  const float y = knob->AnchoredPosition().y;
  if (toggle->IsOn() != shownOn_) {
    shownOn_ = toggle->IsOn();
    from_ = knob->AnchoredPosition().x;
    t_ = 0;
  }
  if (t_ >= 1) {
    knob->SetAnchoredPosition({RestX(shownOn_), y});
    return;
  }
  // Timed screens run in real time: a paused game still answers its switches.
  t_ = std::min(1.0f, t_ + Engine::Time::UnscaledDeltaTime() / std::max(slideSeconds, 0.01f));
  const float e = 1 - (1 - t_) * (1 - t_);
  knob->SetAnchoredPosition({from_ + (RestX(shownOn_) - from_) * e, y});
}

}  // namespace Zel
