#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "frame/GameState.h"

namespace Zel {

// Offers the hero of a full inventory step: take it by watching a rewarded ad or let it go.
// Either way the bar moves to its next step. The back key does nothing: the player must choose.
class Popup_InventoryReward : public Lumora::GameState {
 public:
  Engine::Ref<Engine::UI::Button> watchAd;
  Engine::Ref<Engine::UI::Button> loseIt;
  // The picture of the hero: a raw image that shows what the booth camera films. The UI draws
  // over the 3D world, so the model stands in a booth far from everything, filmed into a texture.
  Engine::Ref<Engine::SceneObject> heroStage;
  float delay = 0;
  glm::vec3 boothPosition{0, -1000, 0};
  glm::vec3 boothCameraOffset{0, 1.1f, -9};
  float boothFieldOfView = 18;
  glm::vec4 boothBackground{0.26f, 0.32f, 0.5f, 1};
  int32_t stageTextureSize = 512;
  ZEL_FIELDS(Lumora::GameState, watchAd, loseIt, heroStage, delay, boothPosition, boothCameraOffset,
             boothFieldOfView, boothBackground, stageTextureSize)

  glm::vec3 defulatScale{1};

  // Picks the hero and puts its model on the stage; the popup shows after delay seconds of real
  // time and calls onClose once the hero is taken or let go.
  Popup_InventoryReward* Setup(std::function<void()> onClose, float delay);

  // The hero on offer, -1 when none is left.
  int32_t Hero() const { return hero_; }
  // True once a choice is made and the popup is on its way out.
  bool Closing() const { return closing_; }

  void LoseIt();
  void WatchAd();
  void Back() override {}
  void OnStart() override;
  void OnDestroy() override;
  void OnLateFrame() override;

  // The booth's camera and the texture it films into (null before Setup).
  Engine::SceneObject* Booth() const { return booth_.Get(); }
  const std::shared_ptr<Engine::RenderTexture>& StageTexture() const { return stageTexture_; }

 private:
  Engine::Routine Appear();
  Engine::Routine Disappear();
  void SetStageScale(float t);
  Engine::SceneObject* BuildBooth();

  std::function<void()> onClose_;
  int32_t hero_ = -1;
  bool closing_ = false;
  Engine::Ref<Engine::SceneObject> booth_;
  Engine::Ref<Engine::UI::RawImage> picture_;
  std::shared_ptr<Engine::RenderTexture> stageTexture_;
};

}  // namespace Zel
