#pragma once
#include <glm/glm.hpp>

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Zel {

// The small world-space HUD above a runner: its rank and its combo gauge, facing the screen.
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
  ZEL_FIELDS(Engine::Component, topY, normalY, canvas, comboOutline, comboFiller, comboBack, rank,
             rankPerfix)

  bool showing = true;
  Engine::Ref<Engine::RectTransform> rect;
  float comboPercent = 0;
  int lastRank = -1;

  void ShowAll();
  void HideAll();
  void ChangeState(PositionState state);
  void SetCombo(float percent, const glm::vec4& color);
  void SetRank(int newRank);

  void OnCreate() override;
  void OnFrame() override;
};

}  // namespace Zel
