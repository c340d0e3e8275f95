/*
 * Puts the game-pad prefab under a simulated finger and checks the input state behind each kind of
 * control. The buttons go first, then the two joysticks, then the steering wheel, all on one pad
 * with one pointer, so every press is released before the next control is touched. InputManager's
 * state is static and outlives the test, which is why it is reset before the pad exists and again
 * at the end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/assets/AssetStore.h"
#include "engine/assets/Prefab.h"
#include "engine/ui/EventSystem.h"
#include "frame/ui/controls/ControlsComponents.h"
#include "frame/ui/controls/InputManager.h"
#include "frame/ui/controls/InputScreenButton.h"
#include "frame/ui/controls/InputScreenJoystick.h"
#include "frame/ui/controls/InputScreenSteering.h"
#include "tests/engine/ui/TestPointer.h"
#include "tests/engine/ui/UiTestScene.h"

using namespace Lumora;
using Engine::SceneObject;

namespace {
glm::vec2 CentreOf(const Engine::Component& c) {
  // Halfway between two opposite corners, so the result does not depend on where the pivot sits.
  auto [lo, hi] = Engine::UiTest::RectBounds(c.GetComponent<Engine::RectTransform>());
  return (lo + hi) * 0.5f;
}
}  // namespace

// The authored game-pad: every control is reachable by the finger and writes its own slot.
TEST(GamePadTest, AuthoredLayoutDrivesEverySlot) {
  Engine::UiTest::Scene scene;
  Engine::UiTest::PointerDriver input;
  InputManager::Reset();
  RegisterControlsComponents();
  SceneObject::Create("EventSystem")->AddComponent<Engine::UI::EventSystem>();
  auto prefab = Engine::AssetStore::Load<Engine::Prefab>("Lumora/GamePad");
  ASSERT_TRUE(prefab);
  SceneObject* pad = prefab->Instantiate();
  ASSERT_TRUE(pad);
  input.Frame();

  std::set<int> types;
  for (InputScreenButton* b : pad->GetComponentsInChildren<InputScreenButton>()) {
    SCOPED_TRACE(b->Name());
    types.insert(static_cast<int>(b->type));
    ASSERT_TRUE(b->pressImage && b->normalImage && b->disabledImage);
    EXPECT_FALSE(b->pressImage->ActiveSelf());
    input.Press(CentreOf(*b));
    EXPECT_TRUE(b->Slot().isPointerDown);
    EXPECT_TRUE(b->pressImage->ActiveSelf());
    input.Release();
    EXPECT_FALSE(b->Slot().isPointerDown);
  }
  // A set drops duplicates, so this asks for each type from 0 to 7 at least once, not for exactly
  // eight buttons.
  EXPECT_EQ(types, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7}));

  auto joysticks = pad->GetComponentsInChildren<InputScreenJoystick>(true);
  ASSERT_EQ(joysticks.size(), 2u);
  for (InputScreenJoystick* j : joysticks) {
    SCOPED_TRACE(j->Name());
    ASSERT_TRUE(j->JoystickBase && j->Stick);
    const glm::vec2 at = CentreOf(*j);
    input.Press(at);
    input.MoveTo(at + glm::vec2(0, 200), 4);
    EXPECT_NEAR(j->Slot().verticalValue, 1, 1e-4);
    EXPECT_NEAR(j->Slot().horizontalValue, 0, 1e-4);
    input.Release();
    EXPECT_EQ(j->Slot().verticalValue, 0);
  }
  // Addresses are compared, not values: after release both slots could read alike even when they
  // are separate.
  EXPECT_NE(&joysticks[0]->Slot(), &joysticks[1]->Slot());

  InputScreenSteering* wheel = pad->GetComponentInChildren<InputScreenSteering>();
  ASSERT_TRUE(wheel);
  const glm::vec2 centre = CentreOf(*wheel);
  input.Press(centre + glm::vec2(120, 0));
  // Nine steps of 10 degrees on an arc of radius 120. The total keeps the full turn, with this
  // direction counted as negative, while currentAngle ends at 70.
  for (int deg = 10; deg <= 90; deg += 10) {
    const float r = glm::radians(static_cast<float>(deg));
    input.MoveTo(centre + glm::vec2(std::cos(r), std::sin(r)) * 120.0f);
  }
  EXPECT_NEAR(InputManager::Steering.totalAngle, -90, 0.1);
  EXPECT_EQ(wheel->currentAngle, 70);
  input.Release();
  InputManager::Reset();
}
