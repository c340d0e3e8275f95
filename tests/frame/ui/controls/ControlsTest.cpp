/*
 * Plays finger input on on-screen buttons, joysticks and a steering wheel, and checks the input
 * slots that game code would read. The pointer driver feeds the event system, the control under
 * the finger writes to its static slot in InputManager, and a probe component can record that slot
 * during each frame. Most flags last for a particular part of a frame, so the order of presses,
 * moves and plain frames matters. The slots are shared by the whole process, so the scene resets
 * them when it is built and when it is destroyed. One steering case calls the angle function
 * directly and needs no scene.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "frame/ui/controls/InputManager.h"
#include "frame/ui/controls/InputScreenButton.h"
#include "frame/ui/controls/InputScreenJoystick.h"
#include "frame/ui/controls/InputScreenSteering.h"
#include "tests/engine/ui/TestPointer.h"
#include "tests/engine/ui/UiTestScene.h"

using namespace Lumora;
using Engine::RectTransform;
using Engine::SceneObject;
using Engine::UiTest::Scene;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// What game code sees of a slot during the frame (after the event system, before late calls).
struct Seen {
  bool down, hold, up;
  float pressTime;
};
// Adds one record per frame from the component update, so the index in the list is the frame
// number since the probe was made. The slot pointer must be set before the first frame runs,
// because it is read without a null check.
struct SlotProbe : Engine::Component {
  InputManager::Button* slot = nullptr;
  std::vector<Seen> seen;
  void OnFrame() override {
    seen.push_back({slot->isPointerDown, slot->isPointerHold, slot->isPointerUp, slot->pressTime});
  }
};

// A screen with an event system and a finger; controls are laid out in screen pixels.
struct ControlsScene : Scene {
  Engine::UiTest::PointerDriver input;
  ControlsScene() {
    // A slot left pressed by an earlier case would otherwise show up here as input, since the
    // slots outlive the scene.
    InputManager::Reset();
    SceneObject::Create("EventSystem")->AddComponent<Engine::UI::EventSystem>();
  }
  ~ControlsScene() { InputManager::Reset(); }

  // A rectangle with an image whose pivot sits at pos (bottom-left anchoring).
  RectTransform* ImageAt(SceneObject* parent, const char* name, glm::vec2 pos, glm::vec2 size) {
    // With both anchors at the parent's bottom-left corner and the pivot in the middle, the
    // position is the centre of the image measured from that corner. For a child this means half
    // the parent's size centres it.
    RectTransform* rt = Rect(parent, name, {0, 0}, {0, 0}, {0.5f, 0.5f}, pos, size);
    rt->GetSceneObject()->AddComponent<Engine::UI::Image>();
    return rt;
  }
  // Adds a component with its fields set before it is created, as a prefab does.
  template <class T, class F>
  static T* Add(SceneObject* o, F&& setup) {
    // The object is switched off while the component is added, which holds back its creation calls
    // until the fields are set. The earlier state is put back afterwards, so an object that was
    // inactive stays inactive.
    const bool active = o->ActiveSelf();
    o->SetActive(false);
    T* t = o->AddComponent<T>();
    setup(*t);
    o->SetActive(active);
    return t;
  }
  SlotProbe* Probe(InputManager::Button& slot) {
    auto* p = SceneObject::Create("Probe")->AddComponent<SlotProbe>();
    p->slot = &slot;
    return p;
  }
};

}  // namespace

// Press and Release each run a frame of their own. Together with the four plain Frame calls this
// gives the six records compared below.
TEST(InputScreenButtonTest, PressHoldReleaseAndPressTime) {
  ControlsScene s;
  RectTransform* rt = s.ImageAt(s.root, "Jump", {200, 200}, {160, 160});
  SceneObject* pressImage =
      s.ImageAt(rt->GetSceneObject(), "Pressed", {80, 80}, {160, 160})->GetSceneObject();
  ControlsScene::Add<InputScreenButton>(rt->GetSceneObject(), [&](InputScreenButton& b) {
    b.type = InputScreenButton::Type::Fire;
    b.pressImage = pressImage;
  });
  SlotProbe* probe = s.Probe(InputManager::Fire);
  s.input.Frame();
  EXPECT_FALSE(pressImage->ActiveSelf());

  s.input.Press({200, 200});
  EXPECT_TRUE(pressImage->ActiveSelf());
  s.input.Frame();
  s.input.Frame();
  s.input.Release();
  s.input.Frame();
  // Checked with an assertion that stops the case, because the loop below indexes the records up
  // to 5.
  ASSERT_EQ(probe->seen.size(), 6u);
  const Seen want[] = {
      {false, false, false, 0},                                  // idle
      {true, false, false, 0},                                   // the press frame
      {true, true, false, kFrame},                               // held: counts each frame
      {true, true, false, 2 * kFrame}, {false, false, true, 0},  // lifted: up for this frame only
      {false, false, false, 0},
  };
  for (size_t i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(probe->seen[i].down, want[i].down);
    EXPECT_EQ(probe->seen[i].hold, want[i].hold);
    EXPECT_EQ(probe->seen[i].up, want[i].up);
    EXPECT_NEAR(probe->seen[i].pressTime, want[i].pressTime, 1e-5);
  }
  EXPECT_FALSE(pressImage->ActiveSelf());
  // Other slots stay untouched.
  EXPECT_FALSE(InputManager::Jump.isPointerDown || InputManager::Jump.isPointerUp);
}

// The buttons are 100 wide and 120 apart, which leaves gaps of 20, so a press at a button's centre
// can hit only that button.
TEST(InputScreenButtonTest, EveryTypeWritesItsOwnSlot) {
  ControlsScene s;
  const std::pair<InputScreenButton::Type, InputManager::Button*> slots[] = {
      {InputScreenButton::Type::Jump, &InputManager::Jump},
      {InputScreenButton::Type::Fire, &InputManager::Fire},
      {InputScreenButton::Type::Accelerate, &InputManager::Accelerate},
      {InputScreenButton::Type::Boost, &InputManager::Boost},
      {InputScreenButton::Type::Break, &InputManager::Break},
      {InputScreenButton::Type::Left, &InputManager::Left},
      {InputScreenButton::Type::Right, &InputManager::Right},
      {InputScreenButton::Type::Horn, &InputManager::Horn},
  };
  float x = 60;
  for (auto& [type, slot] : slots) {
    RectTransform* rt = s.ImageAt(s.root, "Button", {x, 100}, {100, 100});
    ControlsScene::Add<InputScreenButton>(rt->GetSceneObject(),
                                          [&](InputScreenButton& b) { b.type = type; });
    x += 120;
  }
  x = 60;
  for (auto& [type, slot] : slots) {
    SCOPED_TRACE(static_cast<int>(type));
    s.input.Press({x, 100});
    // Looks at all eight slots on every press: the button's own slot must be down and the other
    // seven must not.
    for (auto& [otherType, other] : slots) EXPECT_EQ(other->isPointerDown, other == slot);
    s.input.Release();
    x += 120;
  }
}

// Covers a button that can't be pressed from its first frame, then one that becomes pressable, and
// last one that is hidden while pressed.
TEST(InputScreenButtonTest, NotPressableShowsDisabledAndNeverPressesOrReleases) {
  ControlsScene s;
  RectTransform* rt = s.ImageAt(s.root, "Boost", {300, 300}, {200, 200});
  SceneObject* o = rt->GetSceneObject();
  SceneObject* normal = s.ImageAt(o, "Normal", {100, 100}, {200, 200})->GetSceneObject();
  SceneObject* disabled = s.ImageAt(o, "Disabled", {100, 100}, {200, 200})->GetSceneObject();
  auto* button = ControlsScene::Add<InputScreenButton>(o, [&](InputScreenButton& b) {
    b.type = InputScreenButton::Type::Boost;
    b.normalImage = normal;
    b.disabledImage = disabled;
    b.intractable = false;
  });
  SlotProbe* probe = s.Probe(InputManager::Boost);
  s.input.Frame();
  EXPECT_FALSE(normal->ActiveSelf());
  EXPECT_TRUE(disabled->ActiveSelf());

  s.input.Press({300, 300});
  s.input.Release();
  // The records include the frames run by Press and by Release, so a flag raised for just one
  // frame would be caught.
  for (const Seen& f : probe->seen) EXPECT_FALSE(f.down || f.hold || f.up);

  // Pressable again: the images follow at the next late step, and presses count.
  button->intractable = true;
  s.input.Frame();
  EXPECT_TRUE(normal->ActiveSelf());
  EXPECT_FALSE(disabled->ActiveSelf());
  s.input.Press({300, 300});
  EXPECT_TRUE(InputManager::Boost.isPointerDown);

  // Hidden under the finger: the slot lets go instead of staying pressed, and the release
  // reads for that frame only although the hidden button's late step no longer runs.
  o->SetActive(false);
  // No frame has run since the button was hidden, so the slot must change within the SetActive
  // call itself.
  EXPECT_FALSE(InputManager::Boost.isPointerDown);
  EXPECT_TRUE(InputManager::Boost.isPointerUp);
  s.input.Release();
  s.input.Frame();
  EXPECT_FALSE(InputManager::Boost.isPointerUp);
}

// Both buttons stay active and share one slot, although only the second is pressed. If each of
// them added the frame time, the slot would count twice as fast.
TEST(InputScreenButtonTest, TwoButtonsOnOneSlotCountTheFrameOnce) {
  ControlsScene s;
  for (float x : {200.0f, 500.0f}) {
    RectTransform* rt = s.ImageAt(s.root, "Horn", {x, 200}, {160, 160});
    ControlsScene::Add<InputScreenButton>(
        rt->GetSceneObject(), [](InputScreenButton& b) { b.type = InputScreenButton::Type::Horn; });
  }
  s.input.Press({500, 200});
  for (int i = 0; i < 3; ++i) s.input.Frame();
  // The press frame and three held frames make 4; double counting would give 8. Read after the
  // frame, the time already includes the latest one, whereas the probe sees the value from before
  // that frame's addition.
  EXPECT_NEAR(InputManager::Horn.pressTime, 4 * kFrame, 1e-5);
  s.input.Release();
  EXPECT_EQ(InputManager::Horn.pressTime, 0);
}

namespace {

// A joystick area at (300, 400) with its base and stick images centred in it.
struct JoystickRig {
  InputScreenJoystick* joystick;
  RectTransform* base;
  RectTransform* stick;
  template <class F>
  JoystickRig(ControlsScene& s, F&& setup) {
    RectTransform* area = s.ImageAt(s.root, "Joystick", {300, 400}, {400, 400});
    base = Scene::Rect(area->GetSceneObject(), "Base", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                       {0, 0}, {120, 120});
    auto* baseImage = base->GetSceneObject()->AddComponent<Engine::UI::Image>();
    // The base and the stick lie over the area's own image. With raycasts off they can't take the
    // touch away from the joystick on the area.
    baseImage->raycastTarget = false;
    stick = Scene::Rect(area->GetSceneObject(), "Stick", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                        {0, 0}, {60, 60});
    auto* stickImage = stick->GetSceneObject()->AddComponent<Engine::UI::Image>();
    stickImage->raycastTarget = false;
    joystick = ControlsScene::Add<InputScreenJoystick>(area->GetSceneObject(),
                                                       [&](InputScreenJoystick& j) {
                                                         j.JoystickBase = baseImage;
                                                         j.Stick = stickImage;
                                                         setup(j);
                                                       });
  }
};

}  // namespace

// The range is 50 pixels here, so a drag of (30, -40) reads as (0.6, -0.8), with a length of
// exactly 1. Each case gets a fresh scene and presses at the centre, so snapping moves nothing and
// the drag alone decides the result.
TEST(InputScreenJoystickTest, AxesFollowTheFingerWithinTheRange) {
  using Axis = InputScreenJoystick::ControlMovementDirection;
  using Shape = InputScreenJoystick::Shape;
  struct Case {
    const char* name;
    Shape shape;
    bool moveBase, snaps;
    Axis axis;
    glm::vec2 drag;  // from the press point
    glm::vec2 value, stick, base;
  };
  // A circle limits the length of the drag, a square limits each axis by itself: (80, 70) becomes
  // (50, 50). When the base follows a drag of 100, the stick stays under the finger and the base
  // trails by the range, at 50. The single-axis cases also fix the order: the other axis is
  // dropped before clamping. Clamping (30, 45), with length 54, first would give about 0.55
  // instead of 0.6.
  const Case cases[] = {
      {"inside",
       Shape::Circle,
       false,
       true,
       Axis::Both,
       {30, -40},
       {0.6f, -0.8f},
       {30, -40},
       {0, 0}},
      {"clamped on the circle",
       Shape::Circle,
       false,
       true,
       Axis::Both,
       {100, 0},
       {1, 0},
       {50, 0},
       {0, 0}},
      {"base follows", Shape::Circle, true, true, Axis::Both, {100, 0}, {1, 0}, {100, 0}, {50, 0}},
      {"square corner", Shape::Square, false, true, Axis::Both, {80, 70}, {1, 1}, {50, 50}, {0, 0}},
      {"square edge",
       Shape::Square,
       false,
       true,
       Axis::Both,
       {-20, 90},
       {-0.4f, 1},
       {-20, 50},
       {0, 0}},
      {"horizontal only",
       Shape::Circle,
       false,
       true,
       Axis::Horizontal,
       {30, 45},
       {0.6f, 0},
       {30, 0},
       {0, 0}},
      {"vertical only",
       Shape::Circle,
       false,
       true,
       Axis::Vertical,
       {30, -45},
       {0, -0.9f},
       {0, -45},
       {0, 0}},
      // Without snapping the base stays put, so moving it is off even when asked.
      {"fixed base", Shape::Circle, true, false, Axis::Both, {100, 0}, {1, 0}, {50, 0}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ControlsScene s;
    JoystickRig rig(s, [&](InputScreenJoystick& j) {
      j.shape = c.shape;
      j.MoveBase = c.moveBase;
      j.SnapsToFinger = c.snaps;
      j.JoystickMoveAxis = c.axis;
    });
    const glm::vec2 press(300, 400);
    s.input.Press(press);
    s.input.MoveTo(press + c.drag, 5);
    // The rig sets no hand here, so the joystick writes to the left slot; the right one must stay
    // untouched.
    const InputManager::Joystick& slot = InputManager::JoystickLeft;
    EXPECT_NEAR(slot.horizontalValue, c.value.x, 1e-4);
    EXPECT_NEAR(slot.verticalValue, c.value.y, 1e-4);
    EXPECT_NEAR(rig.stick->AnchoredPosition().x, c.stick.x, 1e-3);
    EXPECT_NEAR(rig.stick->AnchoredPosition().y, c.stick.y, 1e-3);
    EXPECT_NEAR(rig.base->AnchoredPosition().x, c.base.x, 1e-3);
    EXPECT_NEAR(rig.base->AnchoredPosition().y, c.base.y, 1e-3);
    EXPECT_TRUE(slot.isPointerHold);
    EXPECT_FALSE(InputManager::JoystickRight.isPointerDown);
  }
}

// Runs once with the value dropped on release and once with it kept. The flags and the images must
// reset the same way in both.
TEST(InputScreenJoystickTest, SnapsToTheFingerAndCentresOnRelease) {
  for (bool persistent : {false, true}) {
    SCOPED_TRACE(persistent);
    ControlsScene s;
    JoystickRig rig(s, [&](InputScreenJoystick& j) {
      j.hand = InputScreenJoystick::JoystickHand::Right;
      j.persistent = persistent;
      j.HideOnRelease = true;
    });
    s.input.Frame();
    EXPECT_FALSE(rig.stick->GetSceneObject()->ActiveSelf());
    EXPECT_FALSE(rig.base->GetSceneObject()->ActiveSelf());

    // Landing off-centre brings the joystick under the finger: no value yet.
    s.input.Press({380, 350});
    EXPECT_TRUE(rig.stick->GetSceneObject()->ActiveSelf());
    // The press at (380, 350) minus the area's centre at (300, 400) gives (80, -50), and both
    // images move there.
    EXPECT_EQ(rig.base->AnchoredPosition(), glm::vec2(80, -50));
    EXPECT_EQ(rig.stick->AnchoredPosition(), glm::vec2(80, -50));
    EXPECT_EQ(InputManager::JoystickRight.horizontalValue, 0);
    s.input.MoveTo({380, 375}, 2);
    // The finger moved up 25 of the 50 pixel range from the new centre, which makes 0.5.
    EXPECT_NEAR(InputManager::JoystickRight.verticalValue, 0.5f, 1e-4);
    EXPECT_NEAR(InputManager::JoystickRight.horizontalValue, 0, 1e-4);

    s.input.Release();
    // After the release frame's late step.
    EXPECT_EQ(InputManager::JoystickRight.verticalValue, persistent ? 0.5f : 0.0f);
    EXPECT_FALSE(InputManager::JoystickRight.isPointerDown);
    EXPECT_EQ(rig.base->AnchoredPosition(), glm::vec2(0, 0));
    EXPECT_EQ(rig.stick->AnchoredPosition(), glm::vec2(0, 0));
    EXPECT_EQ(rig.joystick->intermediateStickPosition, glm::vec2(0, 0));
    EXPECT_FALSE(rig.stick->GetSceneObject()->ActiveSelf());
    s.input.Frame();
    // One more frame without a finger must neither clear a persistent value nor bring back a
    // dropped one.
    EXPECT_EQ(InputManager::JoystickRight.verticalValue, persistent ? 0.5f : 0.0f);
  }
}

// The press is (30, -40) from the centre of the area and the base doesn't move there, so the
// offset counts as a drag before the finger has moved at all.
TEST(InputScreenJoystickTest, WithoutSnappingThePressReadsAtOnce) {
  ControlsScene s;
  JoystickRig rig(s, [](InputScreenJoystick& j) { j.SnapsToFinger = false; });
  s.input.Press({330, 360});
  EXPECT_NEAR(InputManager::JoystickLeft.horizontalValue, 0.6f, 1e-4);
  EXPECT_NEAR(InputManager::JoystickLeft.verticalValue, -0.8f, 1e-4);
  EXPECT_EQ(rig.base->AnchoredPosition(), glm::vec2(0, 0));
  // Hidden under the finger: the stick lets go and centres, and its slot comes to rest.
  rig.joystick->GetSceneObject()->SetActive(false);
  // Read straight after hiding, with no frame in between, so letting go can't depend on a later
  // step of the hidden joystick.
  EXPECT_FALSE(InputManager::JoystickLeft.isPointerDown);
  EXPECT_EQ(rig.stick->AnchoredPosition(), glm::vec2(0, 0));
  s.input.Release();
  s.input.Frame();
  EXPECT_FALSE(InputManager::JoystickLeft.isPointerUp);
  EXPECT_EQ(InputManager::JoystickLeft.horizontalValue, 0);
  EXPECT_EQ(InputManager::JoystickLeft.verticalValue, 0);
}

// Clockwise is positive, so turning counter-clockwise from 0 to 30 gives -30. From 170 to -170 the
// plain difference is 340 degrees, but the short way is 20 counter-clockwise, hence -20. The pair
// -90 and 89 stays just inside the half turn, where the sign would flip.
TEST(InputScreenSteeringTest, SignedAngleTakesTheShortWayRound) {
  struct Case {
    float from, to, want;  // directions in degrees, counter-clockwise from +x
  };
  const Case cases[] = {{0, 30, -30},    {30, 0, 30},     {170, -170, -20},
                        {-170, 170, 20}, {-90, 89, -179}, {179, -179, -2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
    auto dir = [](float deg) {
      return glm::vec2(std::cos(glm::radians(deg)), std::sin(glm::radians(deg))) * 80.0f;
    };
    EXPECT_NEAR(InputScreenSteering::SignedAngle(dir(c.from), dir(c.to)), c.want, 1e-3);
  }
  // A zero vector has no direction; the result must be a plain 0 and not a NaN from dividing by
  // its length.
  EXPECT_EQ(InputScreenSteering::SignedAngle({0, 0}, {10, 0}), 0);
}

// Three angles are followed here. The slot's angles are positive clockwise and count the finger's
// turn without a limit. The target, currentAngle, has the opposite sign and stops at 70, and
// steeringAngle is what the image shows as it eases towards the target.
TEST(InputScreenSteeringTest, TurnsAcrossTheHalfTurnClampsAndEasesBack) {
  ControlsScene s;
  const glm::vec2 centre(540, 600);
  RectTransform* wheel = s.ImageAt(s.root, "Wheel", centre, {400, 400});
  auto* steering = wheel->GetSceneObject()->AddComponent<InputScreenSteering>();
  SlotProbe* probe = s.Probe(InputManager::Steering);
  // A point 150 pixels from the centre, inside the wheel's half size of 200. Angles are
  // counter-clockwise from +x.
  auto at = [&](float deg) {
    return centre + glm::vec2(std::cos(glm::radians(deg)), std::sin(glm::radians(deg))) * 150.0f;
  };
  // The finger goes counter-clockwise from 170 to 190 degrees, across the -180/180 seam.
  s.input.Press(at(170));
  for (float deg = 172; deg <= 190.5f; deg += 2) s.input.MoveTo(at(deg));
  // Ten moves of 2 degrees add up to -20, while the relative angle holds the last move only.
  // Adding small steps is what carries the total across the seam.
  EXPECT_NEAR(InputManager::Steering.totalAngle, -20, 1e-2);
  EXPECT_NEAR(InputManager::Steering.relativeAngle, -2, 1e-2);
  EXPECT_NEAR(steering->currentAngle, 20, 1e-2);
  EXPECT_TRUE(InputManager::Steering.isPointerHold);

  // Far past the limit: the target stays at the limit, the turned angle keeps counting.
  for (float deg = 200; deg <= 300.5f; deg += 10) s.input.MoveTo(at(deg));
  // The last 11 moves add 110 degrees to the 20 already turned.
  EXPECT_NEAR(InputManager::Steering.totalAngle, -130, 1e-2);
  EXPECT_EQ(steering->currentAngle, 70);
  // The image eases at 10 degrees a second, whatever the finger does.
  const float shown = steering->steeringAngle;
  // There have been 10 + 11 = 21 moves of one frame each, so the image has turned 3.5 degrees. The
  // press frame adds nothing because the target was still 0.
  EXPECT_NEAR(shown, 10 * kFrame * 21, 1e-3);
  for (int i = 0; i < 60; ++i) s.input.Frame();
  EXPECT_NEAR(steering->steeringAngle, shown + 10, 1e-3);
  EXPECT_NEAR(wheel->GetTransform().LocalEulerAngles().z, steering->steeringAngle, 1e-3);
  // Six more seconds would add 60 to the 13.5 degrees shown, which is past 70. The image has to
  // land on the target exactly and not overshoot.
  for (int i = 0; i < 60 * 6; ++i) s.input.Frame();
  EXPECT_EQ(steering->steeringAngle, 70);

  // Back the other way (clockwise): the target leaves the limit at once.
  s.input.MoveTo(at(290));
  // The 10 degrees come off the limit, 70 - 10 = 60. If they came off the full turn of 130, the
  // target would stay at 70 until the finger had gone back 60 degrees.
  EXPECT_NEAR(steering->currentAngle, 60, 1e-2);

  s.input.Release();
  // Release resets the target and the slot's angles at once, but the image keeps its angle and
  // eases home from there.
  EXPECT_EQ(steering->currentAngle, 0);
  EXPECT_EQ(InputManager::Steering.totalAngle, 0);
  EXPECT_EQ(InputManager::Steering.relativeAngle, 0);
  EXPECT_TRUE(probe->seen.back().up);
  const float released = steering->steeringAngle;
  for (int i = 0; i < 30; ++i) s.input.Frame();
  // Thirty frames are half a second, so the image comes back by 5 degrees at the same speed.
  EXPECT_NEAR(steering->steeringAngle, released - 5, 1e-3);
  EXPECT_FALSE(InputManager::Steering.isPointerUp);

  // Hidden under the finger: the wheel lets go and its release reads for one frame only.
  s.input.Press(at(90));
  wheel->GetSceneObject()->SetActive(false);
  // Hiding the wheel raises the flag right away, before any further frame runs.
  EXPECT_TRUE(InputManager::Steering.isPointerUp);
  s.input.Release();
  s.input.Frame();
  EXPECT_FALSE(InputManager::Steering.isPointerUp);
}
