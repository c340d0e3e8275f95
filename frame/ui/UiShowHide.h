#pragma once
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/CanvasGroup.h"
#include "frame/Base.h"
#include "frame/IHideTransition.h"
#include "frame/ui/AnimationCurve.h"

namespace Engine {
class Animation;
class Transform;
}  // namespace Engine

namespace Lumora {

// Slides, scales and fades a screen element between its authored pose (captured once, when
// created) and hidden poses. Transitions last one second of real time, so they play while the
// game is paused. Needs a canvas group on its object (one is added when missing).
class UiShowHide : public Base, public IHideTransition {
 public:
  enum class AutoShow { Off = 0, This = 1, Hierarchy = 2 };

  struct State {
    float alpha = 1;
    glm::vec3 position{0};  // anchored position, z = 0
    glm::vec3 scale{1};
    ZEL_RECORD(State, alpha, position, scale)
  };

  struct Config {
    float delay = 0;
    AnimationCurve curve = AnimationCurve::Linear(0, 0, 1, 1);
    glm::vec3 direction{0};  // length 1 = kDistance units of anchored space
    glm::vec3 scale{1};
    float alpha = 0;
    ZEL_RECORD(Config, delay, curve, direction, scale, alpha)
  };

  static constexpr float kDistance = 600;

  AutoShow autoShow = AutoShow::Off;
  int startConfigId = 0;  // preset id for showing; 0 or less: none
  Config startConfig;
  int hideConfigId = 0;
  Config hideConfig;
  ZEL_FIELDS(Base, autoShow, startConfigId, startConfig, hideConfigId, hideConfig)

  // Running state.
  float timer = 1;  // 0..1 while a transition runs; 1 or more at rest
  float delayTime = 0;
  AnimationCurve curve;
  State initiate, current, destination;
  std::function<void()> showhideFunc;
  std::function<void()> endFunc;
  Engine::Ref<Engine::CanvasGroup> canvasGroup;
  Engine::Ref<Engine::Animation> animator;

  // Every enabled element, in order of enabling.
  static const std::vector<UiShowHide*>& all() { return all_; }

  // Requests the show transition (replacing a pending request).
  void Show();
  // Requests the hide transition; returns the seconds after which the element may go.
  float Hide();
  // Show on every enabled element at parent or below it.
  static void ShowAll(Engine::Transform* parent);
  // Hide on every enabled element at parent or below it; the longest wait, 0 when none.
  static float HideAll(Engine::Transform* parent);

  // Merges preset id into dest (curve, direction, scale, alpha; dest keeps its own delay) and
  // returns the effective delay: dest's own plus the preset's.
  float GetConfigById(Config& dest, int id) const;

  // Writing shows or hides; reading tells whether the element takes input.
  bool Visible() const override;
  void SetVisible(bool visible) override;

  // A closing screen waits for this; a disabled element does not animate, so it needs no wait.
  float HideTransition() override { return IsActiveAndEnabled() ? Hide() : 0; }

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnStart() override;
  void OnFrame() override;
  void OnDestroy() override;

 private:
  State PresentPose() const;
  State HiddenShowPose() const;
  void Apply(float progress);
  void EnableAnimatorOnEnd();
  void Forget();

  static inline std::vector<UiShowHide*> all_;
};

}  // namespace Lumora
