#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "engine/core/EngineLoop.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiComponents.h"
#include "engine/util/Random.h"
#include "game/meta/presenters/PresenterComponents.h"
#include "game/meta/presenters/UIGem.h"
#include "game/meta/presenters/UiGemFlight.h"

namespace {

using Engine::RectTransform;
using Engine::SceneObject;

glm::vec2 Centre(const RectTransform& r) {
  auto c = r.GetWorldCorners();
  return glm::vec2(c[0] + c[2]) * 0.5f;
}

// A counter icon (pivot on its left edge, as the result screen's) with its gem template, and a
// source rectangle elsewhere on the canvas.
class GemFlight : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::EngineLoop::Get().Reset(std::make_unique<Engine::VirtualClock>());
    Engine::Random::SeedGlobal(5);
    Engine::RegisterUiComponents();
    Zel::RegisterPresenterComponents();
    canvas = SceneObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Engine::Canvas>();

    SceneObject* icon = SceneObject::Create("Icon", canvas);
    icon->SetActive(false);
    target = icon->AddComponent<RectTransform>();
    target->SetPivot({0, 0.5f});
    target->SetSizeDelta({130, 130});
    target->SetAnchoredPosition({-200, 300});
    SceneObject* gem = SceneObject::Create("Flying", icon);
    gem->SetActive(false);
    gem->AddComponent<RectTransform>()->SetSizeDelta({90, 90});
    gem->AddComponent<Zel::UIGem>();
    flight = icon->AddComponent<Zel::UiGemFlight>();
    flight->gem = gem;
    icon->SetActive(true);

    SceneObject* from = SceneObject::Create("Prize", canvas);
    source = from->AddComponent<RectTransform>();
    source->SetSizeDelta({170, 100});
    source->SetAnchoredPosition({250, -150});
    Frames(1);
  }
  void TearDown() override { Engine::EngineLoop::Get().Reset(); }
  static void Frames(int n) { Engine::EngineLoop::Get().RunFrames(n); }

  // The live gems' rectangles (the template excluded).
  std::vector<RectTransform*> Gems() const {
    std::vector<RectTransform*> out;
    for (Engine::Transform* t : target->GetTransform().Children())
      if (t->GetSceneObject()->ActiveSelf() && !t->GetSceneObject()->IsDestroying())
        out.push_back(RectTransform::Of(t->GetSceneObject()));
    return out;
  }

  SceneObject* canvas = nullptr;
  RectTransform* target = nullptr;
  RectTransform* source = nullptr;
  Zel::UiGemFlight* flight = nullptr;
};

// Each gem starts on the source (whatever the counter's pivot), closes in on the counter's centre
// every frame without overshooting, and is gone once it arrives; a big amount sends maxGems.
TEST_F(GemFlight, GemsStartOnTheSourceAndArriveAtTheCounterOnlyOnce) {
  flight->spread = 0;            // every gem starts on the source's centre
  flight->Launch(source, 500);  // the first gem goes at once
  std::vector<RectTransform*> first = Gems();
  ASSERT_EQ(first.size(), 1u);
  EXPECT_LT(glm::length(Centre(*first[0]) - Centre(*source)), 1);

  const glm::vec2 goal = Centre(*target);
  float last = glm::length(Centre(*first[0]) - goal);
  int most = 0;
  for (int frame = 0; frame < 120 && flight->Arrived() < flight->maxGems; ++frame) {
    Frames(1);
    most = std::max(most, flight->Flying());
    if (flight->Arrived() == 0) {
      const float now = glm::length(Centre(*Gems()[0]) - goal);
      EXPECT_LT(now, last);
      last = now;
    }
  }
  EXPECT_EQ(flight->Arrived(), flight->maxGems);
  EXPECT_EQ(flight->Flying(), 0);
  EXPECT_GE(most, 2);  // they fly one after the other, not one at a time
  Frames(20);
  EXPECT_TRUE(Gems().empty());
  EXPECT_FLOAT_EQ(target->GetTransform().LocalScale().x, 1);  // the punch has eased off
}

TEST_F(GemFlight, NothingFliesWithoutAnAmountOrASourceAndLeavingTakesTheGemsAlong) {
  for (int amount : {0, -4}) flight->Launch(source, amount);
  flight->Launch(nullptr, 10);
  Frames(30);
  EXPECT_TRUE(Gems().empty());
  EXPECT_EQ(flight->Arrived(), 0);

  flight->Launch(source, 3);
  Frames(10);
  ASSERT_EQ(flight->Flying(), 3);
  target->GetSceneObject()->SetActive(false);
  Frames(1);
  EXPECT_EQ(flight->Flying(), 0);
  EXPECT_EQ(flight->Arrived(), 0);
  target->GetSceneObject()->SetActive(true);
  Frames(1);
  EXPECT_TRUE(Gems().empty());
}

}  // namespace
