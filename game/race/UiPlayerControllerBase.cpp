/*
 * Each frame turns the pointer, or a held finger key, into one step of the Up, Down, Hold cycle
 * and tells listeners about changes only. A touch of three frames raises Down, then Hold, then
 * nothing more until Up.
 */
#include "game/race/UiPlayerControllerBase.h"

#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/race/FingerKeys.h"

namespace Zel {

void UiPlayerControllerBase::OnCreate() {
  rectTransform = GetComponent<Engine::RectTransform>();
}

void UiPlayerControllerBase::OnFrame() {
  BaseUpdate();
}

void UiPlayerControllerBase::SetState(State s) {
  // Stored before the event, so a listener that reads state sees the new value.
  state = s;
  onStateChanged.Invoke(s);
}

void UiPlayerControllerBase::BaseUpdate() {
  auto* events = Engine::UI::EventSystem::Current();
  if (!events) {
    // With no event system a touch could not end, so it is released here.
    if (state != State::Up) SetState(State::Up);
    return;
  }
  Engine::UI::PointerEventData& data = events->PointerData();
  bool over = data.pointerCurrentRaycast.sceneObject.Get() == GetSceneObject();
  const bool touched = over && Engine::Input::GetPointer();
  if (touched || FingerKeys::Held()) {
    // Starts from the last position: a press by key alone has no point of its own and so gives a
    // zero delta in Hold.
    glm::vec2 local = position;
    if (touched && rectTransform)
      Engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(
          *rectTransform, Engine::Input::PointerPosition(), data.EnterEventCamera(), local);
    switch (state) {
      case State::Hold:
        delta = local - position;
        position = local;
        break;
      case State::Up:
        position = local;
        SetState(State::Down);
        break;
      case State::Down:
        position = local;
        SetState(State::Hold);
        break;
    }
  } else if (state != State::Up) {
    SetState(State::Up);
  }
}

}  // namespace Zel
