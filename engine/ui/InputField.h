#pragma once
#include <string>

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace Engine::UI {

// A text box: a click focuses it, typed text (Engine::Input::TextTyped) and Backspace edit it,
// Enter (single line) or a press elsewhere ends the editing and raises onEndEdit with the text.
// The label shows the text with a blinking caret while focused; the placeholder shows when empty.
class InputField : public Selectable,
                   public IPointerClickHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
 public:
  enum class LineType { SingleLine = 0, MultiLineNewline = 1 };

  std::string text;
  int characterLimit = 0;  // code points; 0 = no limit
  LineType lineType = LineType::SingleLine;
  bool readOnly = false;
  Ref<Text> textComponent;
  Ref<Graphic> placeholder;
  Event<const std::string&> onValueChanged;
  Event<const std::string&> onEndEdit;
  ZEL_FIELDS(Selectable, text, characterLimit, lineType, readOnly, textComponent, placeholder)

  bool IsFocused() const { return focused_; }
  void SetText(const std::string& value);
  void SetTextWithoutNotify(const std::string& value);
  void ActivateInputField();
  void DeactivateInputField();

  void OnCreate() override;
  void OnDisable() override;
  void OnFrame() override;
  void OnPointerClick(PointerEventData& data) override;
  void OnSelect() override { ActivateInputField(); }
  void OnDeselect() override { DeactivateInputField(); }

 private:
  void Append(const std::string& typed);
  void Backspace();
  void Refresh();

  bool focused_ = false;
  double focusTime_ = 0;
};

}  // namespace Engine::UI
