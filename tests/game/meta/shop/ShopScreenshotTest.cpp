#include "ShopFixture.h"
#include "engine/render/Camera.h"
#include "tests/support/OffscreenShot.h"

namespace ShopTest {

// The shop drawn for real (offscreen GL). Set ZEL_SHOP_SCREENSHOT to a path to keep the picture.
class ShopScreenshot : public ShopFixture {};

TEST_F(ShopScreenshot, HeroesStandInFrontOfTheirSlots) {
  TestSupport::OffscreenShot shot("shop");
  if (!shot.Draws()) GTEST_SKIP() << "no GL context here";
  Zel::Profile::AddHero(4);
  Zel::Scene_Shop* shop = OpenShop();
  Frames(90);
  std::string error;
  auto image = shot.Take(error);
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
    bool inside = false;
    glm::vec3 got = TestSupport::ColourAt(*image, p, &inside);
    ASSERT_TRUE(inside) << p.x << "," << p.y;
    EXPECT_GT(glm::length(got - glm::vec3(panel)), 0.08f) << p.x << "," << p.y;
  }
  shot.KeepIf("ZEL_SHOP_SCREENSHOT");
}

}  // namespace ShopTest
