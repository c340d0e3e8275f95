#pragma once
#include <cstdint>
#include <vector>

#include "engine/ui/UiDrawList.h"

namespace Engine {

// What the last frame cost: draw calls, triangles sent, objects dropped by view culling, and UI
// triangles dropped because nothing of them shows.
struct RenderStats {
  int drawCalls = 0;
  int64_t triangles = 0;
  int culled = 0;
  int hiddenUiTriangles = 0;
};

// What draws a frame: OpenGL, or nothing at all for headless runs.
class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual bool DrawsPixels() const = 0;
  // Every enabled camera in depth order, then the UI lists (already in drawing order).
  virtual void DrawFrame(const std::vector<UiDrawList>* ui) = 0;
  // The game view of the frame just drawn (before it is presented): RGBA8, top row first.
  virtual bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) = 0;
  virtual void Present() = 0;
  virtual RenderStats Stats() const { return {}; }
};

class NullRenderBackend : public RenderBackend {
 public:
  bool DrawsPixels() const override { return false; }
  void DrawFrame(const std::vector<UiDrawList>*) override {}
  bool ReadPixels(std::vector<uint8_t>&, int&, int&) override { return false; }
  void Present() override {}
};

}  // namespace Engine
