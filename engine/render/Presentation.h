#pragma once
#include <string>

namespace Engine {

struct RunOptions;
class Renderer;

// Everything the player sees, hears and touches, installed in the frame in the right order:
// the renderer (which pumps the window's events), then the input slot, then audio.
//   windowed run: an SDL window with OpenGL, SDL input, OpenAL (or silence without a device);
//   headless run: null drawing (cameras and rays still work), no input source, silent audio;
//   headless with --screenshot: an offscreen GL context when one can be made, so the PNG is real.
// A window that cannot open falls back to headless drawing with a logged warning.
class Presentation {
 public:
  static void Install(const RunOptions& options);
  static void Shutdown();
  static bool Installed();
};

}  // namespace Engine
