#include "LandFixture.h"
#include "engine/render/Camera.h"
#include "tests/support/OffscreenShot.h"

namespace LandTest {

// A land drawn for real (offscreen GL). Set ZEL_LAND_SCREENSHOT to a path to keep the picture.
class LandScreenshot : public LandFixture {};

TEST_F(LandScreenshot, BuildingsStandOnTheIslandInTheSea) {
  TestSupport::OffscreenShot shot("land");
  if (!shot.Draws()) GTEST_SKIP() << "no GL context here";
  LandConfig config = Zel::Lands::All()[0];
  // Two buildings up, one at its top level, the rest still locked plots.
  Zel::Profile::Items::Add(config.items[1].upgrades[0].sku);
  for (const auto& u : config.items[2].upgrades) Zel::Profile::Items::Add(u.sku);
  LoadLand(0, config);
  Frames(30);
  std::string error;
  auto image = shot.Take(error);
  ASSERT_TRUE(image) << error;
  auto* camera = Engine::Camera::Main();
  ASSERT_NE(camera, nullptr);
  auto pixel = [&](const glm::vec3& world) {
    bool inside = false;
    glm::vec3 c = TestSupport::ColourAt(*image, camera->WorldToScreenPoint(world), &inside);
    EXPECT_TRUE(inside) << world.x << "," << world.y << "," << world.z;
    return c;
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
  shot.KeepIf("ZEL_LAND_SCREENSHOT");
}

}  // namespace LandTest
