#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

namespace Engine {

// Pixels the renderer uploads as a texture. Images and the font atlas publish one each; the
// renderer caches its GPU copy by `id` and uploads again when `version` changes (the atlas grows).
// Rows are stored top row first, RGBA8 with straight alpha; uv (0,0) is the first pixel in memory
// and (1,1) the last, so the renderer samples exactly what the image file shows.
struct UiTexture {
  uint64_t id = 0;
  uint64_t version = 0;
  int width = 0;
  int height = 0;
  const uint8_t* rgba = nullptr;      // width * height * 4 bytes, valid while `owner` lives
  std::shared_ptr<const void> owner;  // keeps the pixels alive; expired = texture can be freed
  // Non-zero: a texture the renderer already owns (a render texture); rgba is then unused.
  uint64_t rendererTexture = 0;
};

// A clip rectangle in the same units as the vertices (x, y bottom left; width, height).
struct UiClipRect {
  glm::vec2 min{0};
  glm::vec2 max{0};
};

struct UiVertex {
  glm::vec2 position{0};  // see UiDrawList::renderMode for the space
  glm::vec2 uv{0};
  glm::vec4 color{1};  // straight alpha, already multiplied by the canvas groups' alpha
};

// One batch: triangles (three indices each) sharing a texture and a clip rectangle.
struct UiDrawCommand {
  std::shared_ptr<const UiTexture> texture;  // none = plain colour (sample white)
  bool clipped = false;
  UiClipRect clip;
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
};

enum class UiRenderMode {
  ScreenOverlay,  // positions in screen pixels, origin bottom left (Engine::Screen)
  ScreenCamera,   // as overlay, but drawn before overlay canvases (behind them)
  WorldSpace,     // positions in the canvas plane's local units; `worldMatrix` places them
};

// Everything one canvas draws this frame, back to front (sibling order).
struct UiDrawList {
  UiRenderMode renderMode = UiRenderMode::ScreenOverlay;
  glm::mat4 worldMatrix{1};  // canvas local (x right, y up, z 0) to world; world space only
  int sortingOrder = 0;      // lower first among lists of the same render mode
  std::vector<UiVertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<UiDrawCommand> commands;
};

// Rebuilds and returns the lists of every active canvas for this frame, in drawing order:
// world-space canvases first, then camera canvases, then overlay canvases, each group by
// sortingOrder and then by creation. Layout is brought up to date first. The lists stay valid
// until the next call. Works without a GL context (tests read the vertices).
const std::vector<UiDrawList>& CollectUiDrawLists();

}  // namespace Engine
