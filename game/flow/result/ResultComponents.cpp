/*
 * Links each component class of the result screens to the string under which it is looked up. The
 * registrations do not depend on one another.
 */
#include "game/flow/result/ResultComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/flow/result/Popup_Lose.h"
#include "game/flow/result/Popup_Pause.h"
#include "game/flow/result/Popup_Prelose.h"
#include "game/flow/result/Popup_Rateus.h"
#include "game/flow/result/Popup_Settings.h"
#include "game/flow/result/UiSwitchKnob.h"
#include "game/flow/result/RateStar.h"
#include "game/flow/result/State_Win.h"
#include "game/flow/result/UiBackButton.h"

namespace Zel {

void RegisterResultComponents() {
  using Engine::ComponentRegistry;
  // The string is the lookup key, so renaming a class must leave its string in step with the
  // templates. A new component for these screens needs a line here as well.
  ComponentRegistry::Register<State_Win>("State_Win");
  ComponentRegistry::Register<Popup_Pause>("Popup_Pause");
  ComponentRegistry::Register<Popup_Prelose>("Popup_Prelose");
  ComponentRegistry::Register<Popup_Lose>("Popup_Lose");
  ComponentRegistry::Register<Popup_Rateus>("Popup_Rateus");
  ComponentRegistry::Register<Popup_Settings>("Popup_Settings");
  ComponentRegistry::Register<UiSwitchKnob>("UiSwitchKnob");
  ComponentRegistry::Register<RateStar>("RateStar");
  ComponentRegistry::Register<UiBackButton>("UiBackButton");
}

}  // namespace Zel
