/*
 * Asks a question and hands the answer to one callback, at most once per popup. Setup stores the
 * callback, hooks the buttons and arranges them; each hooked click ends in Close, and so does the
 * back action, with the answer false. OnStart fits the panel to the text once, so the text has to
 * be set before it for the height to match.
 */
#include "frame/Popup_Confirm.h"

#include <algorithm>

#include "frame/AudioManager.h"

namespace Lumora {

void Popup_Confirm::Hook(Engine::UI::Button* button, bool answer, bool clicks) {
  if (!button) return;
  Engine::Ref<Popup_Confirm> self = this;
  uint64_t id = button->onClick.Add([self, answer, clicks] {
    if (!self) return;
    if (clicks && self->clickSound) AudioManager::PlaySound(self->clickSound);
    self->Close(answer);
  });
  hooks_.emplace_back(button, id);
}

void Popup_Confirm::Place(Engine::UI::Button* button, std::optional<float>& laidOutX, bool beside) {
  auto* rect = button ? Engine::RectTransform::Of(button->GetSceneObject()) : nullptr;
  if (!rect) return;
  glm::vec2 at = rect->AnchoredPosition();
  // The first call records the laid-out x before anything here moves the button. With x = 90, a
  // lone button goes to 0 and a later Setup with both buttons brings it back to 90.
  if (!laidOutX) laidOutX = at.x;
  rect->SetAnchoredPosition({beside ? *laidOutX : 0.0f, at.y});
}

Popup_Confirm* Popup_Confirm::Setup(bool displayOkButton, bool displayCancelButton,
                                    std::function<void(bool)> callback) {
  callbackFunc = std::move(callback);
  // A second Setup replaces the answers of the first.
  for (auto& [button, id] : hooks_)
    if (button) button->onClick.Remove(id);
  hooks_.clear();
  if (okButton) okButton->GetSceneObject()->SetActive(displayOkButton);
  if (cancelButton) cancelButton->GetSceneObject()->SetActive(displayCancelButton);
  Hook(okButton.Get(), true, true);
  Hook(cancelButton.Get(), false, true);
  // The prefab lays the two buttons out side by side; a lone one stands in the middle.
  const bool both = displayOkButton && displayCancelButton;
  Place(okButton.Get(), okX_, both);
  Place(cancelButton.Get(), cancelX_, both);
  // Without a cancel button, a tap beside the box gets no handler here and so gives no answer.
  if (displayCancelButton) Hook(backgroundCancelButton.Get(), false, false);
  if (displayOkButton && descLabel) {
    if (auto* rect = Engine::RectTransform::Of(descLabel->GetSceneObject())) {
      glm::vec2 min = rect->OffsetMin();
      rect->SetOffsetMin({min.x, min.y + buttonSize});
    }
  }
  return this;
}

Popup_Confirm* Popup_Confirm::Setup(const std::string& desc, bool displayOkButton,
                                    bool displayCancelButton, std::function<void(bool)> callback) {
  Setup(displayOkButton, displayCancelButton, std::move(callback));
  return SetText(desc, std::vector<std::string>{});
}

Popup_Confirm* Popup_Confirm::SetText(const std::string& desc,
                                      std::optional<std::vector<std::string>> args) {
  if (descLabel) descLabel->text = args ? Format(desc, *args) : desc;
  return this;
}

std::string Popup_Confirm::Format(const std::string& text, const std::vector<std::string>& args) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if ((c == '{' || c == '}') && i + 1 < text.size() && text[i + 1] == c) {
      out.push_back(c);
      ++i;
      continue;
    }
    if (c == '{') {
      size_t close = text.find('}', i);
      if (close != std::string::npos && close > i + 1) {
        std::string inner = text.substr(i + 1, close - i - 1);
        // At most five digits keep std::stoul in range. An index past the arguments, such as {7}
        // with two of them, falls through and is copied as it stands.
        if (std::all_of(inner.begin(), inner.end(), [](char d) { return d >= '0' && d <= '9'; }) &&
            inner.size() < 6) {
          size_t n = std::stoul(inner);
          if (n < args.size()) {
            // Inserted without another scan, so braces inside an argument stay as they are.
            out += args[n];
            i = close;
            continue;
          }
        }
      }
    }
    out.push_back(c);
  }
  return out;
}

void Popup_Confirm::OnStart() {
  if (!panel || !descLabel) return;
  auto* label = Engine::RectTransform::Of(descLabel->GetSceneObject());
  if (!label) return;
  // Text height plus the gaps below and above: 150 with offsets 75 and -20 gives 150 + 75 + 20 =
  // 245, within the default limits of 200 and 450.
  float height = descLabel->PreferredHeight() + label->OffsetMin().y - label->OffsetMax().y;
  panel->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical,
                                   std::clamp(height, minHeight, maxHeight));
}

void Popup_Confirm::Close(bool isok) {
  // A second click during the hide transition must not answer twice.
  if (answered_) return;
  answered_ = true;
  // The qualified call bypasses the override below; a virtual call would enter Close again, return
  // on answered_ and leave the popup open.
  GameState::Back();
  if (callbackFunc) callbackFunc(isok);
}

void Popup_Confirm::Back() {
  Close(false);
}

}  // namespace Lumora
