#pragma once
#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace Engine::UI {

class Toggle;

// Keeps at most one toggle of the group on (or exactly one, unless switching off is allowed).
class ToggleGroup : public Component {
 public:
  bool allowSwitchOff = false;
  ZEL_FIELDS(Component, allowSwitchOff)

  void NotifyToggleOn(Toggle* toggle);
  bool AnyTogglesOn() const;
  void Register(Toggle* t);
  void Unregister(Toggle* t);

 private:
  friend class Toggle;
  std::vector<Ref<Toggle>> toggles_;
};

// An on/off control: a click flips isOn, shows or hides the check graphic and raises
// onValueChanged.
class Toggle : public Selectable, public IPointerClickHandler {
 public:
  bool isOn = true;
  Ref<Graphic> graphic;  // the check mark
  Ref<ToggleGroup> group;
  Event<bool> onValueChanged;
  ZEL_FIELDS(Selectable, isOn, graphic, group)

  bool IsOn() const { return isOn; }
  void SetIsOn(bool value) { Set(value, true); }
  void SetIsOnWithoutNotify(bool value) { Set(value, false); }

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnPointerClick(PointerEventData& data) override;

 private:
  friend class ToggleGroup;
  void Set(bool value, bool notify);
  void ShowMark();
};

}  // namespace Engine::UI
