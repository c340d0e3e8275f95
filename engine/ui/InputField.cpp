/*
 * Edits a string from keyboard input while focused and mirrors it into a label and a placeholder.
 * A click, a selection or a direct call starts editing, and OnFrame then feeds typed text and key
 * presses through Append and Backspace. Both go through SetText, which notifies listeners only on
 * a real change. Enter on a single line, deselection, disabling or loss of interactability ends
 * the editing.
 */
#include "engine/ui/InputField.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"

namespace Engine::UI {

namespace {
// Counts every UTF-8 byte that is not a continuation byte (10xxxxxx), so "é", two bytes long,
// counts as one.
size_t CodePoints(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}
}  // namespace

void InputField::OnCreate() {
  Selectable::OnCreate();
  Refresh();
}

void InputField::OnDisable() {
  Selectable::OnDisable();
  if (focused_) DeactivateInputField();
}

void InputField::SetTextWithoutNotify(const std::string& value) {
  text = value;
  Refresh();
}

void InputField::SetText(const std::string& value) {
  if (value == text) return;
  SetTextWithoutNotify(value);
  onValueChanged.Invoke(text);
}

void InputField::ActivateInputField() {
  if (focused_ || !IsInteractable() || readOnly) return;
  focused_ = true;
  focusTime_ = Time::UnscaledTime();
  Refresh();
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before the selection changes and listeners run, so a nested call, such as one from
  // OnDeselect, returns at the guard above and onEndEdit is raised once.
  focused_ = false;
  Refresh();
  EventSystem* es = EventSystem::Current();
  if (es && es->CurrentSelectedGameObject() == GetSceneObject()) es->SetSelectedGameObject(nullptr);
  onEndEdit.Invoke(text);
}

void InputField::OnPointerClick(PointerEventData& data) {
  if (!IsInteractable()) return;
  if (EventSystem* es = data.GetEventSystem()) es->SetSelectedGameObject(GetSceneObject());
  ActivateInputField();
}

void InputField::Append(const std::string& typed) {
  std::string add;
  for (size_t i = 0; i < typed.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(typed[i]);
    if (c == '\n' || c == '\r') {
      if (lineType == LineType::SingleLine) continue;
      add += '\n';
    } else if (c < 0x20 || c == 0x7F) {
      continue;  // control characters never go into the text
    } else {
      add += static_cast<char>(c);
    }
  }
  if (add.empty()) return;
  std::string next = text + add;
  if (characterLimit > 0) {
    // Cut whole code points off the end until it fits.
    while (CodePoints(next) > static_cast<size_t>(characterLimit)) {
      // Steps back over continuation bytes, then drops the lead byte too. With a limit of 3,
      // "abcé" has 5 bytes: i goes from 5 to 4 and the resize to 3 leaves "abc".
      size_t i = next.size();
      while (i > 0 && (static_cast<unsigned char>(next[i - 1]) & 0xC0) == 0x80) --i;
      next.resize(i > 0 ? i - 1 : 0);
    }
  }
  SetText(next);
}

void InputField::Backspace() {
  if (text.empty()) return;
  size_t i = text.size();
  while (i > 0 && (static_cast<unsigned char>(text[i - 1]) & 0xC0) == 0x80) --i;
  SetText(text.substr(0, i > 0 ? i - 1 : 0));
}

void InputField::OnFrame() {
  if (!focused_) return;
  if (!IsInteractable()) {
    DeactivateInputField();
    return;
  }
  if (!Input::TextTyped().empty()) Append(Input::TextTyped());
  // Repeated presses within one frame each remove one code point.
  for (int i = Input::KeyPresses(Key::Backspace); i > 0; --i) Backspace();
  if (Input::GetKeyDown(Key::Enter)) {
    if (lineType == LineType::SingleLine) {
      DeactivateInputField();
      return;
    }
    Append("\n");
  }
  // Runs each focused frame even without input, since the caret depends on the time.
  Refresh();
}

void InputField::Refresh() {
  if (Text* label = textComponent.Get()) {
    std::string shown = text;
    // The caret blinks twice a second while editing.
    if (focused_ && std::fmod(Time::UnscaledTime() - focusTime_, 1.0) < 0.5) shown += "|";
    if (label->text != shown) label->text = shown;
  }
  if (Graphic* p = placeholder.Get()) p->SetEnabled(text.empty());
}

}  // namespace Engine::UI
