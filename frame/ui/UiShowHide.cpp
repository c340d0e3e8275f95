/*
 * Moves an element between poses by blending from current to destination along a curve. Show and
 * Hide only store a request and its delay; OnFrame counts the delay down, then runs the request,
 * which sets both poses and restarts timer, and later frames pass timer to Apply. OnCreate must
 * have run first, since it records the pose that shows return to and hides are measured from.
 * Enabled elements also sit in a shared list, which ShowAll and HideAll filter by parent.
 */
#include "frame/ui/UiShowHide.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/render/Animation.h"
#include "engine/ui/RectTransform.h"
#include "frame/ui/UiShowHideConfig.h"

namespace Lumora {

// dest.delay is read but not written, so repeated calls do not pile up: an own delay of 0.1 and a
// preset's 0.3 give 0.4 each time.
float UiShowHide::GetConfigById(Config& dest, int id) const {
  const UiShowHideConfig::State* preset = UiShowHideConfig::GetStateById(id);
  if (!preset) return dest.delay;
  dest.curve = preset->curve;
  dest.direction = preset->direction;
  dest.scale = preset->scale;
  dest.alpha = preset->alpha;
  return dest.delay + preset->delay;
}

UiShowHide::State UiShowHide::PresentPose() const {
  State s;
  if (auto* rect = rectTransform())
    s.position = glm::vec3(rect->AnchoredPosition(), 0);
  else
    s.position = glm::vec3(glm::vec2(GetTransform().LocalPosition()), 0);
  s.scale = GetTransform().LocalScale();
  s.alpha = canvasGroup ? canvasGroup->alpha : 1.0f;
  return s;
}

// A show travels along direction, so it starts on the opposite side, while Hide adds the offset.
// With y at 100 and direction (0, 1, 0), a show starts at -500 and a hide ends at 700.
UiShowHide::State UiShowHide::HiddenShowPose() const {
  State s;
  s.position = initiate.position - startConfig.direction * kDistance;
  s.scale = startConfig.scale;
  s.alpha = startConfig.alpha;
  return s;
}

void UiShowHide::Apply(float progress) {
  const float p = curve.Evaluate(std::clamp(progress, 0.0f, 1.0f));
  // Position and scale follow the curve past its ends (overshoot); alpha stays between them.
  const glm::vec3 position = current.position + (destination.position - current.position) * p;
  const glm::vec3 scale = current.scale + (destination.scale - current.scale) * p;
  const float a = std::clamp(p, 0.0f, 1.0f);
  if (auto* rect = rectTransform()) {
    rect->SetAnchoredPosition(glm::vec2(position));
  } else {
    // Without a rectangle the element keeps its own z, as the poses carry only x and y.
    const glm::vec3 local = GetTransform().LocalPosition();
    GetTransform().SetLocalPosition({position.x, position.y, local.z});
  }
  GetTransform().SetLocalScale(scale);
  if (canvasGroup) canvasGroup->alpha = current.alpha + (destination.alpha - current.alpha) * a;
}

void UiShowHide::EnableAnimatorOnEnd() {
  endFunc = [this] {
    if (animator) animator->SetEnabled(true);
  };
}

void UiShowHide::OnCreate() {
  canvasGroup = GetComponent<Engine::CanvasGroup>();
  if (!canvasGroup) canvasGroup = GetSceneObject()->AddComponent<Engine::CanvasGroup>();
  animator = GetComponent<Engine::Animation>();
  EnableAnimatorOnEnd();
  GetConfigById(startConfig, startConfigId);
  // The order matters: the authored pose has to be read before Apply moves the element, and the
  // preset has to be merged before HiddenShowPose uses startConfig.
  initiate = current = PresentPose();
  destination = HiddenShowPose();
  canvasGroup->blocksRaycasts = false;
  curve = startConfig.curve;
  // Straight into the hidden pose, so nothing flashes before the show.
  Apply(1);
}

void UiShowHide::OnEnable() {
  // Guards against a second entry, which would make ShowAll and HideAll call the element twice.
  if (std::find(all_.begin(), all_.end(), this) == all_.end()) all_.push_back(this);
}

void UiShowHide::OnDisable() {
  Forget();
}

void UiShowHide::OnDestroy() {
  Forget();
}

// Harmless when the element is not in the list, so both disabling and destroying may call it.
void UiShowHide::Forget() {
  all_.erase(std::remove(all_.begin(), all_.end(), this), all_.end());
}

void UiShowHide::OnStart() {
  switch (autoShow) {
    case AutoShow::Hierarchy:
      ShowAll(&GetTransform());
      break;
    case AutoShow::This:
      Show();
      break;
    case AutoShow::Off:
      break;
  }
}

// The element takes no input and does not move until the delay has run out. The move then starts
// from the hidden pose wherever the element stands, so a show requested during a hide jumps there
// first.
void UiShowHide::Show() {
  delayTime = GetConfigById(startConfig, startConfigId);
  showhideFunc = [this] {
    if (canvasGroup) canvasGroup->blocksRaycasts = true;
    current = HiddenShowPose();
    destination = initiate;
    timer = 0;
    curve = startConfig.curve;
    EnableAnimatorOnEnd();
  };
}

// Input and the animator stop at once, before the delay, so the animator cannot write over the
// poses.
float UiShowHide::Hide() {
  delayTime = GetConfigById(hideConfig, hideConfigId);
  if (animator) animator->SetEnabled(false);
  if (canvasGroup) canvasGroup->blocksRaycasts = false;
  showhideFunc = [this] {
    // Read when the delay ends, not when Hide is called, so a hide that interrupts a show
    // continues from where the element has got to.
    current = PresentPose();
    destination.position = initiate.position + hideConfig.direction * kDistance;
    destination.scale = hideConfig.scale;
    destination.alpha = hideConfig.alpha;
    timer = 0;
    curve = hideConfig.curve;
    // Drops the animator callback left by a show, or the end of the hide would switch the animator
    // back on.
    endFunc = nullptr;
  };
  return delayTime + 0.5f;
}

void UiShowHide::ShowAll(Engine::Transform* parent) {
  if (!parent) return;
  // Iterates over a copy, so the loop stays valid even if the list changes during it.
  const std::vector<UiShowHide*> elements = all_;
  for (UiShowHide* e : elements) {
    Engine::Transform& t = e->GetTransform();
    if (&t == parent || t.IsChildOf(parent)) e->Show();
  }
}

float UiShowHide::HideAll(Engine::Transform* parent) {
  if (!parent) return 0;
  float longest = 0;
  const std::vector<UiShowHide*> elements = all_;
  for (UiShowHide* e : elements) {
    Engine::Transform& t = e->GetTransform();
    if (&t == parent || t.IsChildOf(parent)) longest = std::max(longest, e->Hide());
  }
  return longest;
}

bool UiShowHide::Visible() const {
  return canvasGroup ? canvasGroup->interactable : false;
}

void UiShowHide::SetVisible(bool visible) {
  if (visible)
    Show();
  else
    Hide();
}

void UiShowHide::OnFrame() {
  const float dt = Engine::Time::UnscaledDeltaTime();
  // The running transition advances before a request is looked at, so a request started below sets
  // timer to 0 and is first drawn on the next frame.
  if (timer < 1) {
    timer += dt;
    Apply(timer);
    if (timer >= 1 && endFunc) {
      // Moved out and cleared before the call, so the callback runs once and may store a new
      // endFunc without destroying itself while running.
      auto end = std::move(endFunc);
      endFunc = nullptr;
      end();
    }
  }
  if (showhideFunc) {
    delayTime -= dt;
    if (delayTime <= 0) {
      auto step = std::move(showhideFunc);
      showhideFunc = nullptr;
      step();
    }
  }
}

}  // namespace Lumora
