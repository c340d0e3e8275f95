#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/UiDrawList.h"

namespace Engine {

class RectTransform;
class CanvasScaler;

// The root of a UI tree. Screen canvases (overlay and camera) fill the screen: their rectangle is
// the screen divided by the scale factor and their world space is screen pixels, so a UI
// element's world position is where it shows. A world-space canvas is laid out by its own
// rectangle and placed by its transform. A canvas under another canvas is part of its parent's
// tree unless it overrides the sorting, when it draws and takes rays on its own.
class Canvas : public Component {
 public:
  enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  int sortingOrder = 0;
  bool overrideSorting = false;
  float planeDistance = 100.0f;
  // The camera component of camera and world canvases (pointer events report it). The renderer
  // owns the type; the UI only passes it on.
  Ref<Component> worldCamera;
  ZEL_FIELDS(Component, renderMode, sortingOrder, overrideSorting, planeDistance)

  // Pixels per UI unit: set by a canvas scaler, 1 without one. Nested canvases use their root's.
  float ScaleFactor() const;
  void SetScaleFactor(float f) { scaleFactor_ = f; }

  bool IsRootCanvas() const;
  // No canvas above it: screen canvases of this kind are fitted to the screen.
  bool IsTopLevel() const;
  // The canvas whose list this one draws in (itself for root canvases).
  Canvas* RootCanvas() const;
  RenderMode EffectiveRenderMode() const { return RootCanvas()->renderMode; }
  bool IsScreenSpace() const { return EffectiveRenderMode() != RenderMode::WorldSpace; }

  // Screen canvases: fits the rectangle and transform to the screen. Called by the UI walk.
  void UpdateScreenRect();
  RectTransform* GetRectTransform() const;

  // Every enabled canvas, in order of enabling.
  static const std::vector<Canvas*>& All();
  // Root canvases in drawing order (world, then camera, then overlay; each by sorting order).
  static std::vector<Canvas*> RootsInDrawingOrder();

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  // The canvas above, the canvas whose scale applies, the own scaler and rectangle: found again
  // when a UI component changes or any object changes parent.
  struct Links {
    uint64_t version = 0, tree = 0;
    Ref<Canvas> parent;
    Ref<const Canvas> scaleSource;
    Ref<CanvasScaler> scaler;
    Ref<RectTransform> rect;
  };
  void RefreshLinks() const;
  mutable Links links_;
  float scaleFactor_ = 1.0f;
  uint64_t enableSeq_ = 0;
};

}  // namespace Engine
