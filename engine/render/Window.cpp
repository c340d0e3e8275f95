#include "engine/render/Window.h"

#include <epoxy/gl.h>

#include <string_view>

#include <SDL.h>

#include "engine/core/EngineLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/SdlInputSource.h"

namespace Engine {

glm::ivec2 Window::GameAspect(int width, int height) {
  // A portrait size is a phone's shape and the game takes it; a landscape window still shows the
  // portrait game, letterboxed.
  if (width > 0 && height >= width) return {width, height};
  return {540, 960};
}

std::unique_ptr<Window> Window::Open(const WindowOptions& o, std::string& error) {
  // The executable owns SIGINT and SIGTERM (they raise the quit calls); SDL must not take them.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("SDL video: ") + SDL_GetError();
    return nullptr;
  }
  // The GL library stays loaded for the life of the process (one reference never released): a
  // window opened again does not reload the driver, and Mesa's software driver leaves memory
  // behind each time it is unloaded.
  static const bool glLoaded = SDL_GL_LoadLibrary(nullptr) == 0;
  if (!glLoaded) {
    error = std::string("OpenGL library: ") + SDL_GetError();
    return nullptr;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);

  std::unique_ptr<Window> w(new Window());
  const int width = o.width > 0 ? o.width : 540, height = o.height > 0 ? o.height : 960;
  w->aspect_ = GameAspect(width, height);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  w->window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                width, height, flags);
  if (!w->window_) {
    error = std::string("SDL window: ") + SDL_GetError();
    return nullptr;
  }
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->context_) {
    error = std::string("OpenGL 3.3 core context: ") + SDL_GetError();
    return nullptr;  // the destructor closes the window
  }
  SDL_GL_MakeCurrent(w->window_, w->context_);
  w->vsync_ = o.vsync && SDL_GL_SetSwapInterval(1) == 0;
  if (!w->vsync_) SDL_GL_SetSwapInterval(0);
  const char* driver = SDL_GetCurrentVideoDriver();
  w->offscreen_ = driver && std::string_view(driver) == "offscreen";
  w->UpdateSizes();
  Log::InfoF("Window {}x{} (drawable {}x{}), OpenGL {}, vsync {}", width, height, w->drawable_.x,
             w->drawable_.y, reinterpret_cast<const char*>(glGetString(GL_VERSION)),
             w->vsync_ ? "on" : "off");
  return w;
}

Window::~Window() {
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  // The video subsystem stays up with the GL library (see Open).
}

void Window::UpdateSizes() {
  int ww = 0, wh = 0, dw = 0, dh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GL_GetDrawableSize(window_, &dw, &dh);
  if (dw <= 0 || dh <= 0) return;  // minimised
  drawable_ = {dw, dh};
  pixelScale_ = ww > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1.0f;
  view_ = Letterbox(dw, dh, aspect_.x, aspect_.y);
  Screen::Set(view_.width, view_.height, 96.0f * pixelScale_);
  if (input_) input_->SetViewMapping(pixelScale_, dw, dh, view_.x, view_.y);
}

void Window::UpdatePause() {
  EngineLoop::Get().Pause(!focused_ || minimised_);
}

void Window::HandleWindowEvent(const SDL_Event& e) {
  if (e.type == SDL_QUIT) {
    EngineLoop::Get().Quit();
    return;
  }
  // Events of a window closed earlier (tests open several) are not ours.
  if (e.type != SDL_WINDOWEVENT || e.window.windowID != Id()) return;
  switch (e.window.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
      focused_ = false;
      UpdatePause();
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      focused_ = true;
      UpdatePause();
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
      minimised_ = true;
      UpdatePause();
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
      minimised_ = false;
      UpdatePause();
      break;
    case SDL_WINDOWEVENT_CLOSE:
      EngineLoop::Get().Quit();
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
      if (window_) UpdateSizes();
      break;
    default:
      break;
  }
}

void Window::PumpEvents(SdlInputSource* input) {
  if (input != input_) {
    input_ = input;
    if (input_) input_->SetViewMapping(pixelScale_, drawable_.x, drawable_.y, view_.x, view_.y);
  }
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT || e.type == SDL_WINDOWEVENT) {
      HandleWindowEvent(e);
      continue;
    }
    if (input_) input_->HandleEvent(e);
  }
}

void Window::SetSize(int width, int height) {
  if (!window_ || width <= 0 || height <= 0) return;
  SDL_SetWindowSize(window_, width, height);
  UpdateSizes();
}

uint32_t Window::Id() const {
  return window_ ? SDL_GetWindowID(window_) : 0;
}

void Window::Swap() {
  SDL_GL_SwapWindow(window_);
  // The offscreen driver's swap never waits for the rasteriser: frames queue up without bound
  // (gigabytes in a long run, and a quit that waits for all of them). Finish each one here.
  if (offscreen_) glFinish();
}

}  // namespace Engine
