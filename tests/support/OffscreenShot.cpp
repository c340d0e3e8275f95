/*
 * Switches the presentation to real drawing for one test and reads the screen back through a PNG
 * file. The constructor puts the file's path into the global run options and reinstalls the
 * presentation; Take saves and decodes the picture, and the destructor undoes both.
 */
#include "tests/support/OffscreenShot.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/RunOptions.h"
#include "engine/render/Presentation.h"
#include "engine/render/Renderer.h"

namespace TestSupport {

OffscreenShot::OffscreenShot(const std::string& name) {
  // The process id keeps test programs running at the same time from sharing a file.
  path_ = (std::filesystem::temp_directory_path() /
           ("zel-" + name + "-" + std::to_string(::getpid()) + ".png"))
              .string();
  auto& o = Engine::RunOptions::Current();
  // A screenshot path asks the presentation for real drawing.
  o.screenshot = path_;
  // What is installed may have been set up without a screenshot path, so it is taken down first.
  Engine::Presentation::Shutdown();
  Engine::Presentation::Install(o);
  if (!Draws()) o.screenshot.clear();
}

OffscreenShot::~OffscreenShot() {
  Engine::RunOptions::Current().screenshot.clear();
  std::error_code ignored;
  // With an error code, a picture that was never taken does not make the destructor throw.
  std::filesystem::remove(path_, ignored);
  Engine::Presentation::Shutdown();
}

bool OffscreenShot::Draws() const {
  Engine::Renderer* renderer = Engine::Renderer::Current();
  return renderer && renderer->DrawsPixels();
}

std::shared_ptr<Engine::Image> OffscreenShot::Take(std::string& error) {
  Engine::Renderer* renderer = Engine::Renderer::Current();
  if (!renderer || !renderer->SaveScreenshotNow(path_)) {
    error = "the screen could not be saved to " + path_;
    return nullptr;
  }
  // Only the global option is cleared; path_ still serves the read below, KeepIf and the removal.
  Engine::RunOptions::Current().screenshot.clear();
  std::ifstream in(path_, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return Engine::Image::Decode(bytes.str(), error);
}

void OffscreenShot::KeepIf(const char* environmentVariable) const {
  if (const char* keep = std::getenv(environmentVariable))
    std::filesystem::copy_file(path_, keep, std::filesystem::copy_options::overwrite_existing);
}

glm::vec3 ColourAt(const Engine::Image& image, const glm::vec2& screen, bool* inside) {
  const int x = static_cast<int>(screen.x);
  // Image rows count from the top, screen points from the bottom: in a picture 100 high, screen y
  // 0 is row 99.
  const int y = image.height - 1 - static_cast<int>(screen.y);
  if (inside) *inside = x >= 0 && x < image.width && y >= 0 && y < image.height;
  return glm::vec3(
             image.PixelAt(std::clamp(x, 0, image.width - 1), std::clamp(y, 0, image.height - 1))) /
         255.0f;
}

}  // namespace TestSupport
