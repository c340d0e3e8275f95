#include <cstdlib>
#include <fstream>
#include <sstream>

#include "ShopFixture.h"
#include "engine/assets/Image.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace ShopTest {

// The shop drawn for real (offscreen GL). Set ZEL_SHOP_SCREENSHOT to a path to keep the picture.
class ShopScreenshot : public ShopFixture {};

TEST_F(ShopScreenshot, HeroesStandInFrontOfTheirSlots) {
  auto& o = Engine::RunOptions::Current();
  const std::string path =
      (std::filesystem::temp_directory_path() / ("zel-shop-" + std::to_string(::getpid()) + ".png"))
          .string();
  o.screenshot = path;
  Engine::Presentation::Shutdown();
  Engine::Presentation::Install(o);
  Engine::Renderer* renderer = Engine::Renderer::Current();
  if (!renderer || !renderer->DrawsPixels()) {
    o.screenshot.clear();
    GTEST_SKIP() << "no GL context here";
  }
  Zel::Profile::AddHero(4);
  Zel::Scene_Shop* shop = OpenShop();
  Frames(90);
  ASSERT_TRUE(renderer->SaveScreenshotNow(path));
  o.screenshot.clear();

  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  std::string error;
  auto image = Engine::Image::Decode(bytes.str(), error);
  ASSERT_TRUE(image) << error;
  // Where each slot's model stands, on screen: not the bare slot panel.
  const glm::vec4 panel =
      shop->itemHolders[0]->GetSceneObject()->GetComponent<Engine::UI::Image>()->color;
  auto* camera = Engine::Camera::Main();
  ASSERT_NE(camera, nullptr);
  for (Zel::ShopItem* slot : shop->Slots()) {
    SCOPED_TRACE(slot->HeroId);
    glm::vec3 feet = slot->placeHolder->GetTransform().Position();
    glm::vec3 p = camera->WorldToScreenPoint(feet + glm::vec3(0, 0.45f, 0));
    ASSERT_GE(p.x, 0);
    ASSERT_LT(p.x, image->width);
    const int y = image->height - 1 - static_cast<int>(p.y);
    ASSERT_GE(y, 0);
    ASSERT_LT(y, image->height);
    glm::u8vec4 px = image->PixelAt(static_cast<int>(p.x), y);
    glm::vec3 got = glm::vec3(px) / 255.0f;
    EXPECT_GT(glm::length(got - glm::vec3(panel)), 0.08f) << p.x << "," << p.y;
  }
  if (const char* keep = std::getenv("ZEL_SHOP_SCREENSHOT"))
    std::filesystem::copy_file(path, keep, std::filesystem::copy_options::overwrite_existing);
  std::filesystem::remove(path);
  Engine::Presentation::Shutdown();
}

}  // namespace ShopTest
