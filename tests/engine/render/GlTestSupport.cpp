/*
 * Opens a window with a GL context for the render tests and builds a renderer on it, reporting the
 * reason when that fails.
 */
#include "tests/engine/render/GlTestSupport.h"

#include <cstdlib>

#include "engine/render/GlRenderBackend.h"
#include "engine/render/Window.h"
#include "engine/ui/UiDrawList.h"

namespace Engine::Testing {

namespace {
void Prepare() {
  // SDL reads this variable when its video starts, so it is set before a window opens. A driver
  // already chosen, or a display, is left alone.
  if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY"))
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
}
}  // namespace

bool CanMakeGlContext(std::string& whyNot) {
  Prepare();
  return Window::Open(WindowOptions{}, whyNot) != nullptr;
}

std::unique_ptr<Renderer> MakeGlRenderer(std::string& whyNot, int width, int height) {
  Prepare();
  WindowOptions o;
  o.width = width;
  o.height = height;
  auto window = Window::Open(o, whyNot);
  if (!window) return nullptr;
  // The backend keeps a plain pointer; the window then moves into the renderer, which leaves its
  // address unchanged.
  auto backend = std::make_unique<GlRenderBackend>(window.get());
  auto r = std::make_unique<Renderer>(std::move(backend), std::move(window));
  r->SetUiSource([]() -> const std::vector<UiDrawList>& { return CollectUiDrawLists(); });
  return r;
}

}  // namespace Engine::Testing
