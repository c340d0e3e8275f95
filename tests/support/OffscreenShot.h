#pragma once
// Real drawing (offscreen GL) for one test: pictures of the screen read back as pixels.
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/assets/Image.h"

namespace TestSupport {

// Installs the presentation with a screenshot path in the temporary folder, and takes it down
// again (and the picture with it) when the test ends.
class OffscreenShot {
 public:
  explicit OffscreenShot(const std::string& name);
  ~OffscreenShot();
  OffscreenShot(const OffscreenShot&) = delete;
  OffscreenShot& operator=(const OffscreenShot&) = delete;

  // False where the machine has no GL context: the test should skip.
  bool Draws() const;
  // Saves what the screen shows now and reads it back; null, with `error` set, on failure.
  std::shared_ptr<Engine::Image> Take(std::string& error);
  // Copies the last picture to the path in the environment variable, when it is set.
  void KeepIf(const char* environmentVariable) const;

 private:
  std::string path_;
};

// The colour (0..1) at a screen point (pixels, origin bottom left), clamped into the picture;
// `inside` tells whether the point was on it.
glm::vec3 ColourAt(const Engine::Image& image, const glm::vec2& screen, bool* inside = nullptr);

}  // namespace TestSupport
