/*
 * Builds and tears down the player-facing side of the engine around one process-wide State.
 * Install opens a window when pixels are wanted, picks the GL or null backend, and hooks renderer,
 * input and audio into the engine. Shutdown unhooks them before destroying the State, because the
 * loop is handed raw pointers to objects the State owns.
 */
#include "engine/render/Presentation.h"

#include <cstdlib>
#include <memory>

#include "engine/assets/Image.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/RunOptions.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/InputSubsystem.h"
#include "engine/input/SdlInputSource.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/ui/UiDrawList.h"

namespace Engine {

namespace {
struct State {
  std::unique_ptr<Renderer> renderer;
  std::unique_ptr<InputSubsystem> input;
  std::shared_ptr<SdlInputSource> sdlInput;
};
std::unique_ptr<State>& Current() {
  static std::unique_ptr<State> s;
  return s;
}
}  // namespace

bool Presentation::Installed() {
  return Current() != nullptr;
}

void Presentation::Install(const RunOptions& o) {
  // A second Install replaces the first, so two renderers are never registered by this code at
  // once.
  if (Current()) Shutdown();
  auto s = std::make_unique<State>();
  // A headless run still needs GL when a screenshot is asked for.
  const bool wantGl = !o.headless || !o.screenshot.empty();
  std::unique_ptr<Window> window;
  if (wantGl) {
    // Must come before Window::Open, which needs the driver choice. A display or driver already
    // named in the environment is left alone.
    if (o.headless && !std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
      setenv("SDL_VIDEODRIVER", "offscreen", 0);
    WindowOptions wo;
    wo.width = o.width;
    wo.height = o.height;
    wo.fullscreen = o.fullscreen && !o.headless;
    std::string error;
    window = Window::Open(wo, error);
    if (!window) Log::Warning("No window, drawing nothing: " + error);
  }
  if (window) {
    auto backend = std::make_unique<GlRenderBackend>(window.get());
    if (!o.headless) s->sdlInput = std::make_shared<SdlInputSource>();
    // Read now, because the window is moved into the renderer on the next line.
    const bool vsync = window->HasVsync();
    s->renderer = std::make_unique<Renderer>(std::move(backend), std::move(window), s->sdlInput);
    // Sleeping between frames is needed only when vsync doesn't already hold the pace.
    s->renderer->SetFramePacing(!vsync);
  } else {
    // No window supplies a size here, so the requested one becomes the screen's.
    Screen::Set(o.width, o.height);
    s->renderer = std::make_unique<Renderer>(std::make_unique<NullRenderBackend>());
  }
  s->renderer->SetUiSource([]() -> const std::vector<UiDrawList>& { return CollectUiDrawLists(); });
  // A driver installed earlier (autoplay, tests) keeps the pointer.
  if (s->sdlInput && !Input::Source()) Input::SetSource(s->sdlInput);
  s->input = std::make_unique<InputSubsystem>();
  // The renderer goes in ahead of input because it pumps the window's events, which input then
  // reads.
  EngineLoop::Get().AddSubsystem(s->renderer.get());
  EngineLoop::Get().AddSubsystem(s->input.get());
  AudioSystem::InstallDefault(o.headless);
  // Pictures nothing draws need no pixels, only their sizes.
  Image::SetPixelsWanted(s->renderer->DrawsPixels());
  Current() = std::move(s);
}

void Presentation::Shutdown() {
  auto& s = Current();
  if (!s) return;
  EngineLoop::Get().RemoveSubsystem(s->renderer.get());
  EngineLoop::Get().RemoveSubsystem(s->input.get());
  // Clears the source only if it is still ours; a driver installed by someone else stays.
  if (s->sdlInput && Input::Source() == s->sdlInput.get()) Input::SetSource(nullptr);
  AudioSystem::Uninstall();
  // Undoes what a null renderer may have switched off, so images loaded afterwards keep their
  // pixels.
  Image::SetPixelsWanted(true);
  s.reset();
}

}  // namespace Engine
