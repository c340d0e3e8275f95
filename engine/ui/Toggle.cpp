/*
 * Turning a toggle on switches off the others in its group, and a group can refuse to let its last
 * one go off. Clicks and SetIsOn both end in Set, which stores isOn, lets the group react,
 * refreshes the mark and raises the event last. Toggles join the group's list in OnEnable and
 * leave it in OnDisable.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

namespace Engine::UI {

void ToggleGroup::Register(Toggle* t) {
  for (auto& r : toggles_)
    if (r.Get() == t) return;
  toggles_.push_back(t);
}

void ToggleGroup::Unregister(Toggle* t) {
  // Empty references are swept out along with t.
  toggles_.erase(std::remove_if(toggles_.begin(), toggles_.end(),
                                [t](const Ref<Toggle>& r) { return !r || r.Get() == t; }),
                 toggles_.end());
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle) {
  // Loops over a copy because SetIsOn raises onValueChanged, and a listener that enables or
  // disables a toggle would change toggles_ mid-loop.
  auto copy = toggles_;
  for (auto& r : copy)
    if (Toggle* t = r.Get(); t && t != toggle && t->isOn) t->SetIsOn(false);
}

bool ToggleGroup::AnyTogglesOn() const {
  for (auto& r : toggles_)
    if (Toggle* t = r.Get(); t && t->isOn) return true;
  return false;
}

void Toggle::OnCreate() {
  Selectable::OnCreate();
  ShowMark();
}

void Toggle::OnEnable() {
  if (ToggleGroup* g = group.Get()) {
    g->Register(this);
    if (isOn) g->NotifyToggleOn(this);
  }
  ShowMark();
}

void Toggle::OnDisable() {
  Selectable::OnDisable();
  if (ToggleGroup* g = group.Get()) g->Unregister(this);
}

void Toggle::Set(bool value, bool notify) {
  if (isOn == value) return;
  ToggleGroup* g = group.Get();
  // The last toggle of a group that must keep one on cannot be switched off.
  if (!value && g && IsActiveAndEnabled() && !g->allowSwitchOff && notify) {
    bool other = false;
    for (auto& r : g->toggles_)
      if (Toggle* t = r.Get(); t && t != this && t->isOn) other = true;
    if (!other) return;
  }
  // Stored before NotifyToggleOn: when B replaces A, A's own Set(false) looks for another toggle
  // that is on, and would refuse if B still read false.
  isOn = value;
  if (value && g && IsActiveAndEnabled()) g->NotifyToggleOn(this);
  ShowMark();
  if (notify) onValueChanged.Invoke(isOn);
}

void Toggle::ShowMark() {
  if (Graphic* m = graphic.Get()) {
    glm::vec4 tint = m->TintColor();
    tint.a = isOn ? 1.0f : 0.0f;
    m->SetTintColor(tint);
  }
}

void Toggle::OnPointerClick(PointerEventData& data) {
  if (!IsInteractable()) return;
  SetIsOn(!isOn);
}

}  // namespace Engine::UI
