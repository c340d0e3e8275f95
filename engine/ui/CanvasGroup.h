#pragma once
#include "engine/core/Component.h"

namespace Engine {

// Alpha, interactivity and ray blocking for a whole subtree. Values multiply (alpha) or combine
// with "and" (interactable, blocksRaycasts) down the tree, up to a group that ignores its parents.
class CanvasGroup : public Component {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;
  ZEL_FIELDS(Component, alpha, interactable, blocksRaycasts, ignoreParentGroups)

  // The combined state of the groups on an object and its ancestors (enabled groups only).
  struct State {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
  };
  static State Resolve(const SceneObject* o);

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
};

}  // namespace Engine
