#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Zel {

// The small world-space HUD above a runner: its rank and its combo gauge, facing the screen.
// All HUDs of a race are laid out together each frame: they fade with distance from the camera,
// and where two would overlap on screen the farther one moves up a step, or fades out when that
// does not clear it, so no label ever covers another.
class PlayerHUD : public Engine::Component {
 public:
  enum class PositionState { Top = 0, Normal = 1 };

  float topY = 959.885f;
  float normalY = 958.71f;
  Engine::Ref<Engine::Canvas> canvas;
  Engine::Ref<Engine::UI::Outline> comboOutline;
  Engine::Ref<Engine::UI::Image> comboFiller;
  Engine::Ref<Engine::SceneObject> comboBack;
  Engine::Ref<Engine::UI::Text> rank;
  Engine::Ref<Engine::UI::Text> rankPerfix;
  Engine::Ref<Engine::CanvasGroup> group;  // fades the whole HUD
  float fadeNear = 14;                     // metres from the camera: fully shown up to here
  float fadeFar = 32;                      // and gone from here
  float clearLift = 0.7f;                  // metres a HUD moves up to clear a nearer one
  float fadeSpeed = 6;                     // alpha per second
  ZEL_FIELDS(Engine::Component, topY, normalY, canvas, comboOutline, comboFiller, comboBack, rank,
             rankPerfix, group, fadeNear, fadeFar, clearLift, fadeSpeed)

  bool showing = true;
  Engine::Ref<Engine::RectTransform> rect;
  float comboPercent = 0;
  int lastRank = -1;

  void ShowAll();
  void HideAll();
  void ChangeState(PositionState state);
  void SetCombo(float percent, const glm::vec4& color);
  void SetRank(int newRank);

  // On-screen rectangle (pixels: min x, min y, max x, max y) at the last layout, where the HUD
  // stands after its lift; empty (all 0) when it was not on screen.
  glm::vec4 ScreenRect() const { return screenRect_; }
  float Alpha() const { return alpha_; }
  float TargetAlpha() const { return targetAlpha_; }
  float Lift() const { return lift_; }

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnFrame() override;
  void OnLateFrame() override;

 private:
  static void LayOutAll();
  void ApplyY();

  static inline std::vector<PlayerHUD*> all_;
  static inline int64_t laidOutFrame_ = -1;
  float baseY_ = 0;
  float lift_ = 0;
  float alpha_ = 1;
  float targetAlpha_ = 1;
  glm::vec4 screenRect_{0};
  bool own_ = false;  // the player's runner: laid out first, never moved or hidden
};

}  // namespace Zel
