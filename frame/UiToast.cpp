/*
 * Shows one short message above the other UI and fades it in and out. Show gets the toast from
 * Ensure, which builds its objects when there is none, then sets the text and the times. OnFrame
 * advances shownFor_ towards seconds_ and derives the group's alpha from both. The toast is shared
 * through current, which OnDestroy clears so that a later Show builds a new one.
 */
#include "frame/UiToast.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Lumora {

namespace {
Engine::Ref<UiToast> current;
}

UiToast* UiToast::Ensure() {
  if (current) return current.Get();
  Engine::SceneObject* root = Engine::SceneObject::Create("Toast");
  root->SetKeepAcrossLoads(true);
  root->SetHidden(true);
  root->AddComponent<Engine::RectTransform>();
  auto* canvas = root->AddComponent<Engine::Canvas>();
  canvas->sortingOrder = 30000;                // over every screen and popup
  root->AddComponent<Engine::CanvasScaler>();  // the screens' reference size
  auto* group = root->AddComponent<Engine::CanvasGroup>();
  // Starts invisible and takes no input, so it can stay above the screens between messages.
  group->alpha = 0;
  group->blocksRaycasts = false;
  group->interactable = false;

  Engine::SceneObject* plate = Engine::SceneObject::Create("Plate", root);
  auto* rect = plate->AddComponent<Engine::RectTransform>();
  // Both anchors share one height, so the plate's height comes from the size delta alone, while
  // its width spans 10% to 90% of the parent.
  rect->SetAnchorMin({0.1f, 0.16f});
  rect->SetAnchorMax({0.9f, 0.16f});
  rect->SetSizeDelta({0, 120});
  auto* back = plate->AddComponent<Engine::UI::Image>();
  back->color = {0.08f, 0.09f, 0.14f, 0.85f};
  back->raycastTarget = false;

  Engine::SceneObject* text = Engine::SceneObject::Create("Text", plate);
  auto* textRect = text->AddComponent<Engine::RectTransform>();
  textRect->SetAnchorMin({0, 0});
  textRect->SetAnchorMax({1, 1});
  textRect->SetSizeDelta({-40, 0});
  auto* label = text->AddComponent<Engine::UI::Text>();
  label->fontSize = 44;
  label->alignment = Engine::UI::TextAnchor::MiddleCenter;
  label->color = {1, 1, 1, 1};
  label->raycastTarget = false;

  auto* toast = root->AddComponent<UiToast>();
  toast->group = group;
  toast->label = label;
  current = toast;
  return toast;
}

void UiToast::Show(const std::string& text, float seconds) {
  UiToast* t = Ensure();
  if (t->label) t->label->text = text;
  // A message already up stays up (no second fade-in), just for longer.
  t->shownFor_ = t->group && t->group->alpha > 0 ? kFadeSeconds : 0;
  // At least two fade times, so the fade-in is over before the fade-out begins.
  t->seconds_ = std::max(seconds, 2 * kFadeSeconds);
}

std::string UiToast::Showing() {
  if (!current || current->shownFor_ >= current->seconds_ || !current->label) return {};
  return current->label->text;
}

void UiToast::InstallEngineMessages() {
  Engine::Renderer::onKeyScreenshot = [](const std::string& path) {
    // An empty path is how a failed screenshot arrives here.
    Show(path.empty() ? "Screenshot failed" : "Screenshot saved");
  };
}

void UiToast::OnFrame() {
  if (shownFor_ >= seconds_) {
    if (group) group->alpha = 0;
    return;
  }
  // Unscaled time, so the message still runs out while game time is slowed or paused.
  shownFor_ += Engine::Time::UnscaledDeltaTime();
  const float in = shownFor_ / kFadeSeconds;
  const float out = (seconds_ - shownFor_) / kFadeSeconds;
  // The smaller ramp wins. With a fade of 0.25 and seconds_ of 2, alpha is 0.5 at 0.125, 1 at 1 (4
  // before the clamp) and 0.5 again at 1.875.
  if (group) group->alpha = std::clamp(std::min(in, out), 0.0f, 1.0f);
}

void UiToast::OnDestroy() {
  // Cleared only if it still names this toast, so destroying an older one does not drop its
  // successor.
  if (current.Get() == this) current = nullptr;
}

}  // namespace Lumora
