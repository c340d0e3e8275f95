#include <cstdlib>
#include <fstream>
#include <sstream>

#include "LandFixture.h"
#include "engine/assets/Image.h"
#include "engine/render/Camera.h"
#include "engine/render/Presentation.h"
#include "engine/render/Renderer.h"

namespace LandTest {

// A land drawn for real (offscreen GL). Set ZEL_LAND_SCREENSHOT to a path to keep the picture.
class LandScreenshot : public LandFixture {};

TEST_F(LandScreenshot, BuildingsStandOnTheIslandInTheSea) {
  auto& o = Engine::RunOptions::Current();
  const std::string path =
      (std::filesystem::temp_directory_path() / ("zel-land-" + std::to_string(::getpid()) + ".png"))
          .string();
  o.screenshot = path;
  Engine::Presentation::Shutdown();
  Engine::Presentation::Install(o);
  Engine::Renderer* renderer = Engine::Renderer::Current();
  if (!renderer || !renderer->DrawsPixels()) {
    o.screenshot.clear();
    GTEST_SKIP() << "no GL context here";
  }
  LandConfig config = Zel::Lands::All()[0];
  // Two buildings up, one at its top level, the rest still locked plots.
  Zel::Profile::Items::Add(config.items[1].upgrades[0].sku);
  for (const auto& u : config.items[2].upgrades) Zel::Profile::Items::Add(u.sku);
  LoadLand(0, config);
  Frames(30);
  ASSERT_TRUE(renderer->SaveScreenshotNow(path));
  o.screenshot.clear();

  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  std::string error;
  auto image = Engine::Image::Decode(bytes.str(), error);
  ASSERT_TRUE(image) << error;
  auto* camera = Engine::Camera::Main();
  ASSERT_NE(camera, nullptr);
  auto pixel = [&](const glm::vec3& world) {
    glm::vec3 p = camera->WorldToScreenPoint(world);
    const int x = static_cast<int>(p.x), y = image->height - 1 - static_cast<int>(p.y);
    EXPECT_TRUE(x >= 0 && x < image->width && y >= 0 && y < image->height) << x << "," << y;
    return glm::vec3(image->PixelAt(std::clamp(x, 0, image->width - 1),
                                    std::clamp(y, 0, image->height - 1))) /
           255.0f;
  };
  const glm::vec3 sky = glm::vec3(camera->backgroundColor);
  const glm::vec3 meadow = pixel({0, 0.16f, 3.5f});
  // The island's grass shows green, the sea beyond it blue, and neither is the clear colour.
  EXPECT_GT(meadow.g, meadow.b);
  const glm::vec3 sea = pixel({0, -0.35f, -12});
  EXPECT_GT(sea.b, sea.r);
  EXPECT_GT(glm::length(meadow - sky), 0.1f);
  // Each built item's walls stand out from the grass around them.
  for (int id : {1, 2}) {
    SCOPED_TRACE(id);
    LandItem* item = Item(id);
    const glm::vec3 walls = pixel(item->GetTransform().Position() + glm::vec3(0, 0.8f, 0.3f));
    EXPECT_GT(glm::length(walls - meadow), 0.12f);
  }
  if (const char* keep = std::getenv("ZEL_LAND_SCREENSHOT"))
    std::filesystem::copy_file(path, keep, std::filesystem::copy_options::overwrite_existing);
  std::filesystem::remove(path);
  Engine::Presentation::Shutdown();
}

}  // namespace LandTest
