#pragma once
#include <cstdint>
#include <vector>

namespace Engine {

class SceneObject;
class Component;
class Canvas;
class CanvasGroup;
class RectTransform;
class UiMeshModifier;
namespace UI {
class Graphic;
class RectMask2D;
}  // namespace UI

// The UI components of one scene object, found once and reused while no UI component anywhere
// is created, enabled, disabled or destroyed (each of those bumps the version). Finding
// components by type costs a dynamic cast each, which dominated the per-frame walk.
// Only valid for active objects; UI components call Invalidate from their lifecycle calls, so
// derived graphics that override those calls must call the base.
struct UiNodeInfo {
  RectTransform* rect = nullptr;
  Canvas* canvas = nullptr;
  UI::RectMask2D* mask = nullptr;
  std::vector<CanvasGroup*> groups;
  std::vector<UI::Graphic*> graphics;
  std::vector<std::pair<Component*, UiMeshModifier*>> modifiers;
};

class UiNodeCache {
 public:
  static const UiNodeInfo& Get(const SceneObject* o);
  static void Invalidate() { ++version_; }
  static uint64_t Version() { return version_; }

 private:
  static inline uint64_t version_ = 1;
};

}  // namespace Engine
