#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/render/Letterbox.h"

struct SDL_Window;
union SDL_Event;

namespace Engine {

class SdlInputSource;

struct WindowOptions {
  int width = 540;  // logical units (the window manager's); a portrait size sets the game's shape
  int height = 960;
  bool fullscreen = false;
  bool vsync = true;
  std::string title = "Zel";
};

// The one SDL window with its OpenGL 3.3 core context. With SDL_VIDEODRIVER=offscreen it renders
// through EGL without any X server. The game view is letterboxed to the portrait aspect of the
// requested size; Engine::Screen always holds that view in pixels.
class Window {
 public:
  // None and an error message when no window or GL context can be made.
  static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Handles every pending event: window ones here (close, focus, minimise, resize), the rest go
  // to the input source when one is given.
  void PumpEvents(SdlInputSource* input);
  void Swap();
  // Resizes the window (logical units); the game view and Engine::Screen follow.
  void SetSize(int width, int height);

  glm::ivec2 DrawableSize() const { return drawable_; }
  const Viewport& GameView() const { return view_; }
  float PixelScale() const { return pixelScale_; }
  bool HasVsync() const { return vsync_; }
  bool Focused() const { return focused_ && !minimised_; }
  // SDL's id of the window (window events name it).
  uint32_t Id() const;

  // The aspect of the game view for a requested window size (always portrait).
  static glm::ivec2 GameAspect(int width, int height);

  // Applies a window event; public so tests can drive it without a display.
  void HandleWindowEvent(const SDL_Event& e);

 private:
  Window() = default;
  void UpdateSizes();
  void UpdatePause();

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  glm::ivec2 aspect_{540, 960};
  glm::ivec2 drawable_{540, 960};
  Viewport view_{0, 0, 540, 960};
  float pixelScale_ = 1;
  bool vsync_ = false;
  bool offscreen_ = false;  // SDL's offscreen driver (EGL pbuffers, no compositor)
  bool focused_ = true;
  bool minimised_ = false;
  SdlInputSource* input_ = nullptr;
};

}  // namespace Engine
