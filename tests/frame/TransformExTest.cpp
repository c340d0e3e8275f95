/*
 * Checks small helpers for scene objects, rectangles, buttons, images and pointer events. Most
 * tests build a few objects by hand, call one helper and read the result straight from the
 * components, with no frame in between. Only the pointer test needs the engine loop, with scripted
 * input feeding it.
 */
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/input/InputSubsystem.h"
#include "engine/input/ScriptedInput.h"
#include "frame/Base.h"
#include "frame/EventSystemEx.h"
#include "frame/TransformEx.h"
#include "frame/UiEx.h"
#include "tests/frame/FrameTestSupport.h"

using namespace Lumora;
using Engine::SceneObject;

namespace {
class TransformExTest : public FrameTest::Fixture {
 protected:
  SceneObject* Parent(int children) {
    SceneObject* p = SceneObject::Create("p");
    for (int i = 0; i < children; ++i) {
      std::string name(1, 'c');
      name += std::to_string(i);
      SceneObject::Create(name, p);
    }
    return p;
  }
  // Puts a space after each name, the last included, so the expected strings end in one too.
  static std::string Names(SceneObject* p) {
    std::string out;
    for (auto* c : p->GetTransform().Children()) out += c->GetSceneObject()->Name() + " ";
    return out;
  }
};
struct Plain : Base {};
}  // namespace

TEST_F(TransformExTest, RemoveChildrenCounts) {
  struct Case {
    int start, count;
    const char* left;
  };
  // A count of -1 removes everything from the start on, and 0 removes nothing. A count past the
  // end stops there: start 2 with count 10 takes only c2 and c3 of four children. A start past the
  // end, such as 9, changes nothing.
  for (Case c : {Case{0, -1, ""}, Case{0, 0, "c0 c1 c2 c3 "}, Case{1, 2, "c0 c3 "},
                 Case{2, 10, "c0 c1 "}, Case{1, -1, "c0 "}, Case{9, -1, "c0 c1 c2 c3 "}}) {
    SceneObject* p = Parent(4);
    TransformEx::RemoveChildren(p->GetTransform(), c.start, c.count);
    // Read without running a frame, so the children must have left the parent by the time the call
    // returns.
    EXPECT_EQ(Names(p), c.left) << c.start << "," << c.count;
    Engine::World::Get().DestroyNow(p);
  }
}

TEST_F(TransformExTest, EdgesAndCopiedRectangles) {
  SceneObject* a = SceneObject::Create("a");
  auto* r = a->AddComponent<Engine::RectTransform>();
  // With the anchors on opposite corners, the offsets are the distances from the parent's edges,
  // which is what the edge values mean here.
  r->SetAnchorMin({0, 0});
  r->SetAnchorMax({1, 1});
  TransformEx::SetEdge(*r, TransformEx::Edge::Left, 10);
  TransformEx::SetEdge(*r, TransformEx::Edge::Top, 20);
  EXPECT_FLOAT_EQ(TransformEx::GetEdge(*r, TransformEx::Edge::Left), 10);
  EXPECT_FLOAT_EQ(TransformEx::GetEdge(*r, TransformEx::Edge::Top), 20);
  // y grows upwards, so an inset of 20 from the top is stored as -20.
  EXPECT_FLOAT_EQ(r->OffsetMax().y, -20);
  SceneObject* b = SceneObject::Create("b", a);
  b->AddComponent<Engine::RectTransform>();
  auto* base = b->AddComponent<Plain>();
  EXPECT_EQ(base->rectTransform(), Engine::RectTransform::Of(b));
  EXPECT_EQ(base->parentRectTransform(), r);
  SceneObject* copy = SceneObjectEx::Clone(b);
  // The copy keeps the plain name of its source and lands under the same parent.
  EXPECT_EQ(copy->Name(), "b");
  EXPECT_EQ(copy->Parent(), a);
  // Both b and its copy now have the component; the search through children returns the one on b,
  // which comes first. Without children only a itself is looked at, and it has none.
  EXPECT_EQ(SceneObjectEx::GetComponent<Plain>(a, true, false), base);
  EXPECT_EQ(SceneObjectEx::GetComponent<Plain>(a, false, false), nullptr);
}

TEST_F(TransformExTest, ButtonAndImageHelpers) {
  SceneObject* o = SceneObject::Create("button");
  o->AddComponent<Engine::RectTransform>();
  auto* button = o->AddComponent<Engine::UI::Button>();
  SceneObject* label = SceneObject::Create("label", o);
  label->AddComponent<Engine::RectTransform>();
  auto* text = label->AddComponent<Engine::UI::Text>();
  ButtonEx::SetInteractable(*button, false);
  // The button had no CanvasGroup, so SetInteractable has to add one to fade the whole button,
  // label included.
  ASSERT_NE(o->GetComponent<Engine::CanvasGroup>(), nullptr);
  EXPECT_FLOAT_EQ(o->GetComponent<Engine::CanvasGroup>()->alpha, button->colors.disabledColor.a);
  EXPECT_FALSE(button->interactable);
  // The Text sits on a child object, and SetText finds it there.
  ButtonEx::SetText(*button, "Go");
  EXPECT_EQ(text->text, "Go");
  auto* image = o->AddComponent<Engine::UI::Image>();
  ImageEx::SetFillAmount(*image, 3, 4);
  EXPECT_FLOAT_EQ(image->fillAmount, 0.75f);
  // 9 of 4 would be 2.25, so the fill is limited to 1.
  ImageEx::SetFillAmount(*image, 9, 4);
  EXPECT_FLOAT_EQ(image->fillAmount, 1.0f);
  // A total of zero gives an empty image instead of a division by zero.
  ImageEx::SetFillAmount(*image, 1, 0);
  EXPECT_FLOAT_EQ(image->fillAmount, 0.0f);
}

TEST_F(TransformExTest, EventDataFollowsThePointer) {
  auto script = std::make_shared<Engine::ScriptedInput>();
  Engine::Input::SetSource(script);
  Engine::InputSubsystem input;
  Engine::EngineLoop::Get().AddSubsystem(&input);
  script->Move({10, 20});
  Engine::EngineLoop::Get().RunFrames(1);
  auto data = EventSystemEx::GetEventData(nullptr);
  EXPECT_EQ(data->position, glm::vec2(10, 20));
  script->Move({15, 18});
  Engine::EngineLoop::Get().RunFrames(1);
  // Passing the earlier record lets the movement be worked out from its position: from (10, 20) to
  // (15, 18) is (5, -2).
  auto again = EventSystemEx::GetEventData(nullptr, data);
  EXPECT_EQ(again, data);  // the cached record is reused
  EXPECT_EQ(again->delta, glm::vec2(5, -2));
  EXPECT_FALSE(again->pointerCurrentRaycast.IsValid());
  // The subsystem is a local variable, so it must leave the loop before the test returns.
  Engine::EngineLoop::Get().RemoveSubsystem(&input);
  Engine::Input::Reset();
}
