/*
 * Drives the UI with a simulated pointer and checks who receives presses, clicks, drags, scrolling
 * and typed text. The tests build a scene with a canvas and an event system, place rectangles at
 * plain pixel coordinates, then tap, press or move and read back click counters, component state
 * or the event system's pointer record. Typed text, keys and directly set fields such as
 * interactable are followed by a frame before their effect is checked, so the order of setting,
 * running a frame and checking matters. Most rectangles have anchors and pivot at zero, which
 * makes their position the bottom-left corner.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/TestPointer.h"
#include "tests/engine/ui/UiTestScene.h"

using namespace Engine;
using Engine::UiTest::PointerDriver;
using Engine::UiTest::Scene;

namespace {

// Construction order matters: the base scene comes first, then the pointer driver, and the event
// system is added last. The events pointer is only borrowed, as the component belongs to its scene
// object.
struct EventScene : Scene {
  PointerDriver input;
  UI::EventSystem* events = nullptr;
  EventScene() {
    SceneObject* es = SceneObject::Create("EventSystem");
    events = es->AddComponent<UI::EventSystem>();
  }
};

// A button with an image at a bottom-left position and size; counts its clicks.
struct CountedButton {
  UI::Button* button = nullptr;
  UI::Image* image = nullptr;
  int clicks = 0;
  CountedButton(SceneObject* parent, const char* name, glm::vec2 pos, glm::vec2 size) {
    // With anchors and pivot at zero, pos is the offset of the bottom-left corner from the
    // parent's, and size is the full size: {100, 100} with {200, 200} covers 100 to 300 on both
    // axes.
    RectTransform* rt = Scene::Rect(parent, name, {0, 0}, {0, 0}, {0, 0}, pos, size);
    image = rt->GetSceneObject()->AddComponent<UI::Image>();
    button = rt->GetSceneObject()->AddComponent<UI::Button>();
    // The listener keeps this object's address, so a CountedButton must not be copied or moved
    // while its button can still fire.
    button->onClick.Add([this] { ++clicks; });
  }
  SceneObject* Object() const { return button->GetSceneObject(); }
};

}  // namespace

TEST(UiEvents, OnlyATouchingFingerHasSomethingUnderIt) {
  EventScene s;
  CountedButton button(s.root, "Button", {100, 100}, {200, 200});
  s.input.MoveTo({150, 150});  // hovering, as a mouse does: no touch
  EXPECT_FALSE(s.events->IsPointerOverGameObject());
  s.input.Press({150, 150});
  EXPECT_EQ(s.events->PointerData().pointerCurrentRaycast.sceneObject.Get(), button.Object());
  s.input.MoveTo({160, 160});  // held: followed every frame
  EXPECT_TRUE(s.events->IsPointerOverGameObject());
  s.input.Release();  // the release still finds the button: a click
  EXPECT_EQ(button.clicks, 1);
  // The release frame still carries the hit; it takes one more frame without a touch for the
  // record to become empty.
  s.input.Frame();
  EXPECT_FALSE(s.events->IsPointerOverGameObject());
}

TEST(UiEvents, TopmostGraphicTakesTheClick) {
  EventScene s;
  // Back covers 100 to 300 and Front 200 to 400 on both axes, so (250, 250) lies in both and (150,
  // 150) only in Back.
  CountedButton back(s.root, "Back", {100, 100}, {200, 200});
  CountedButton front(s.root, "Front", {200, 200}, {200, 200});
  s.input.Tap({250, 250});  // the overlap
  EXPECT_EQ(front.clicks, 1);
  EXPECT_EQ(back.clicks, 0);
  s.input.Tap({150, 150});  // only the back one
  EXPECT_EQ(back.clicks, 1);

  // Sibling order decides, not creation order.
  front.Object()->GetTransform().SetAsFirstSibling();
  s.input.Tap({250, 250});
  EXPECT_EQ(back.clicks, 2);
  EXPECT_EQ(front.clicks, 1);

  // A canvas sorted above covers both.
  SceneObject* top = SceneObject::Create("Top");
  top->AddComponent<Canvas>()->sortingOrder = 5;
  CountedButton over(top, "Over", {0, 0}, {1080, 1920});
  s.input.Tap({250, 250});
  EXPECT_EQ(over.clicks, 1);
  // Two clicks on Back and one on Front from before; the covered buttons gained none.
  EXPECT_EQ(back.clicks + front.clicks, 3);

  // Nothing under the pointer: the record says so.
  over.Object()->SetActive(false);
  // This point is inside the rectangle of Over but outside Back and Front, so an empty hit also
  // shows that an inactive object takes no rays.
  s.input.Press({1000, 1800});
  EXPECT_FALSE(s.events->PointerData().pointerCurrentRaycast.IsValid());
  EXPECT_FALSE(s.events->IsPointerOverGameObject());
  s.input.Release();
}

TEST(UiEvents, RaysPassGroupsThatDoNotBlockAndGraphicsThatAreNotTargets) {
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture; each changes only the
    // front button it is handed.
    void (*setup)(CountedButton& front);
    bool frontClicked, backClicked;
  } cases[] = {
      {"plain", [](CountedButton&) {}, true, false},
      {"group does not block rays",
       [](CountedButton& f) { f.Object()->AddComponent<CanvasGroup>()->blocksRaycasts = false; },
       false, true},
      {"not a ray target", [](CountedButton& f) { f.image->raycastTarget = false; }, false, true},
      {"not interactable still blocks",
       [](CountedButton& f) { f.Object()->AddComponent<CanvasGroup>()->interactable = false; },
       false, false},
      {"button off", [](CountedButton& f) { f.button->interactable = false; }, false, false},
      {"inactive", [](CountedButton& f) { f.Object()->SetActive(false); }, false, true},
  };
  // Both buttons cover the same rectangle, so a click on the back one means the ray went through
  // the front one. Where neither is clicked, the front one stopped the ray without acting on it. A
  // new scene for each case starts the counters at zero.
  for (const auto& c : cases) {
    EventScene s;
    CountedButton back(s.root, "Back", {0, 0}, {400, 400});
    CountedButton front(s.root, "Front", {0, 0}, {400, 400});
    c.setup(front);
    s.input.Tap({200, 200});
    EXPECT_EQ(front.clicks, c.frontClicked ? 1 : 0) << c.name;
    EXPECT_EQ(back.clicks, c.backClicked ? 1 : 0) << c.name;
  }

  // A group up the tree applies to everything below it.
  EventScene s;
  // Anchors from 0 to 1 with zero size stretch the panel over its whole parent, so Inner keeps the
  // same place on the screen as if it sat directly under the root.
  SceneObject* panel =
      Scene::Rect(s.root, "Panel", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})->GetSceneObject();
  CountedButton inner(panel, "Inner", {0, 0}, {400, 400});
  auto* group = panel->AddComponent<CanvasGroup>();
  group->interactable = false;
  s.input.Tap({200, 200});
  EXPECT_EQ(inner.clicks, 0);
  // The button's own flag was never touched: IsInteractable also takes in the groups above it.
  EXPECT_FALSE(inner.button->IsInteractable());
  group->interactable = true;
  s.input.Tap({200, 200});
  EXPECT_EQ(inner.clicks, 1);
}

TEST(UiEvents, MasksCutRaysOutsideThem) {
  EventScene s;
  RectTransform* view = Scene::Rect(s.root, "View", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 100});
  view->GetSceneObject()->AddComponent<UI::RectMask2D>();
  // The button is 300 wide and high inside a view of 100. (200, 200) is on the button but outside
  // the mask, while (50, 50) is inside both.
  CountedButton inside(view->GetSceneObject(), "Big", {0, 0}, {300, 300});
  s.input.Tap({200, 200});
  EXPECT_EQ(inside.clicks, 0);
  s.input.Tap({50, 50});
  EXPECT_EQ(inside.clicks, 1);
}

TEST(UiEvents, ReleasingElsewhereOrDraggingCancelsTheClick) {
  EventScene s;
  // A vertical scroll view 400x400 whose content is 400x1200 with a button at its bottom.
  RectTransform* view = Scene::Rect(s.root, "View", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {400, 400});
  view->GetSceneObject()->AddComponent<UI::Image>();
  view->GetSceneObject()->AddComponent<UI::RectMask2D>();
  auto* scroll = view->GetSceneObject()->AddComponent<UI::ScrollRect>();
  // Pinned to the view's top edge by anchors and pivot, stretched to its width and 1200 tall. An
  // anchored y of 0 shows the top, and y grows as the content moves up, to at most 1200 - 400 =
  // 800.
  RectTransform* content =
      Scene::Rect(view->GetSceneObject(), "Content", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 1200});
  scroll->content = content;
  scroll->horizontal = false;
  scroll->movementType = UI::ScrollRect::MovementType::Clamped;
  // Without inertia the content stays where the release left it, so the positions below can be
  // compared exactly.
  scroll->inertia = false;
  // The row fills the content, so a finger anywhere in the view presses the button; the drag still
  // has to reach the scroll view further up the tree.
  CountedButton row(content->GetSceneObject(), "Row", {0, 0}, {400, 1200});
  EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1.0f, 1e-4);

  // A small wobble under the threshold is still a click.
  s.input.Press({200, 200});
  // A move of (4, 5) is about 6.4 pixels from the press point.
  s.input.MoveTo({204, 205});
  s.input.Release();
  EXPECT_EQ(row.clicks, 1);

  // Released outside the button: no click.
  s.input.Press({200, 200});
  s.input.MoveTo({800, 1500}, 1);
  s.input.Release();
  EXPECT_EQ(row.clicks, 1);
  // The long move can have scrolled the content too, so it goes back to the top before the next
  // drag is measured.
  scroll->SetVerticalNormalizedPosition(1);
  EXPECT_NEAR(content->AnchoredPosition().y, 0, 1e-3);

  // Dragging up 300 pixels scrolls the content and is not a click.
  s.input.Press({200, 50});
  // Six steps of 50 pixels. The finger ends over the same button, so it is the drag that cancels
  // the click, not the place of the release.
  s.input.MoveTo({200, 350}, 6);
  s.input.Release();
  EXPECT_EQ(row.clicks, 1);
  EXPECT_NEAR(content->AnchoredPosition().y, 300, 1e-3);
  // 300 of the 800 scrollable pixels are used, which leaves 1 - 0.375 = 0.625, as 1 is the top and
  // 0 the bottom.
  EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1 - 300.0f / 800.0f, 1e-4);

  // Clamped: dragging far past the end stops at the bottom.
  s.input.Press({200, 50});
  // The finger travels 1850 pixels from a content position of 300, far more than the 500 that are
  // left.
  s.input.MoveTo({200, 1900}, 10);
  s.input.Release();
  EXPECT_NEAR(content->AnchoredPosition().y, 800, 1e-3);
  EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.0f, 1e-4);

  scroll->SetVerticalNormalizedPosition(0.5f);
  EXPECT_NEAR(content->AnchoredPosition().y, 400, 1e-3);
}

TEST(UiEvents, TriggerSeesTheWholeDragSequence) {
  EventScene s;
  RectTransform* rt = Scene::Rect(s.root, "Pad", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {500, 500});
  rt->GetSceneObject()->AddComponent<UI::Image>();
  auto* trigger = rt->GetSceneObject()->AddComponent<UI::EventTrigger>();
  std::vector<std::string> seen;
  glm::vec2 lastDelta(0);
  using T = UI::EventTriggerType;
  // The listeners live on after the loop, so each takes its own copy of the name; seen and
  // lastDelta are captured by reference and must stay alive while input is sent.
  for (auto [type, name] : std::vector<std::pair<T, std::string>>{{T::PointerDown, "down"},
                                                                  {T::PointerUp, "up"},
                                                                  {T::PointerClick, "click"},
                                                                  {T::BeginDrag, "begin"},
                                                                  {T::Drag, "drag"},
                                                                  {T::EndDrag, "end"}})
    trigger->Add(type, [&seen, &lastDelta, name = name](UI::PointerEventData& d) {
      // Repeats in a row are recorded once, so the three moves below leave a single "drag" however
      // many events arrive.
      if (seen.empty() || seen.back() != name) seen.push_back(name);
      if (name == "drag") lastDelta = d.delta;
    });

  s.input.Press({100, 100});
  s.input.MoveTo({103, 100});  // under the threshold: no drag yet
  EXPECT_EQ(seen, (std::vector<std::string>{"down"}));
  s.input.MoveTo({160, 100}, 3);
  // From 103 to 160 in three steps is 57 / 3 = 19 pixels a frame; delta covers the last frame, not
  // the whole drag.
  EXPECT_EQ(lastDelta, glm::vec2(19, 0));
  s.input.Release();
  // The trigger is both pressed and dragged object, so the release over it still clicks.
  EXPECT_EQ(seen, (std::vector<std::string>{"down", "begin", "drag", "up", "click", "end"}));
  EXPECT_EQ(s.events->PointerData().pressPosition, glm::vec2(100, 100));
}

TEST(UiEvents, TogglesAndInputFields) {
  EventScene s;
  RectTransform* tr = Scene::Rect(s.root, "Toggle", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 100});
  tr->GetSceneObject()->AddComponent<UI::Image>();
  RectTransform* mark =
      Scene::Rect(tr->GetSceneObject(), "Mark", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto* markImage = mark->GetSceneObject()->AddComponent<UI::Image>();
  // The mark lies over the whole toggle, so it is taken out of the ray test and the toggle's own
  // image is hit instead.
  markImage->raycastTarget = false;
  auto* toggle = tr->GetSceneObject()->AddComponent<UI::Toggle>();
  toggle->graphic = markImage;
  std::vector<bool> changes;
  toggle->onValueChanged.Add([&](bool on) { changes.push_back(on); });
  s.input.Tap({50, 50});
  s.input.Tap({50, 50});
  // The toggle starts switched on, so the first tap reports false and the second true, which
  // leaves the mark fully visible.
  EXPECT_EQ(changes, (std::vector<bool>{false, true}));
  EXPECT_EQ(markImage->TintColor().a, 1.0f);

  RectTransform* fr = Scene::Rect(s.root, "Field", {0, 0}, {0, 0}, {0, 0}, {300, 0}, {400, 80});
  fr->GetSceneObject()->AddComponent<UI::Image>();
  RectTransform* lr =
      Scene::Rect(fr->GetSceneObject(), "Label", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto* label = lr->GetSceneObject()->AddComponent<UI::Text>();
  label->raycastTarget = false;
  auto* field = fr->GetSceneObject()->AddComponent<UI::InputField>();
  field->textComponent = label;
  field->characterLimit = 6;
  std::vector<std::string> ended;
  field->onEndEdit.Add([&](const std::string& t) { ended.push_back(t); });

  // Text that arrives without focus is dropped, not kept for later: none of it appears in the
  // field after the tap.
  s.input.pointer->text = "ignored";  // not focused yet
  s.input.Frame();
  s.input.Tap({400, 40});
  EXPECT_TRUE(field->IsFocused());
  s.input.pointer->text = "h\xC3\xA9llo wor";  // "héllo wor": cut to 6 code points
  s.input.Frame();
  // Six code points but seven bytes, since é takes two in UTF-8. A limit counted in bytes would
  // have lost the trailing space.
  EXPECT_EQ(field->text, "h\xC3\xA9llo ");
  // Each press of a key is one edit: held keys do not repeat.
  for (int i = 0; i < 2; ++i) {
    s.input.pointer->keys = {Key::Backspace};
    s.input.Frame();
    s.input.Frame();
  }
  // Four frames ran with two presses, so two characters are gone: the space, then the o.
  EXPECT_EQ(field->text, "h\xC3\xA9ll");
  s.input.pointer->keys = {Key::Enter};
  s.input.Frame();
  EXPECT_FALSE(field->IsFocused());
  EXPECT_EQ(ended, (std::vector<std::string>{"h\xC3\xA9ll"}));
  EXPECT_EQ(label->text, "h\xC3\xA9ll");

  // Pressing elsewhere also ends the editing.
  s.input.Tap({400, 40});
  // The field keeps its text when it is focused again, and new text goes on the end.
  s.input.pointer->text = "!";
  s.input.Frame();
  s.input.Tap({1000, 1000});
  EXPECT_FALSE(field->IsFocused());
  EXPECT_EQ(ended.back(), "h\xC3\xA9ll!");
}

TEST(UiEvents, PointerRecordTracksMovementAndTheRayHit) {
  EventScene s;
  CountedButton b(s.root, "B", {0, 0}, {200, 200});
  s.input.Press({10, 10});
  s.input.MoveTo({30, 50});
  // A reference to the live record, not a copy: the check after the release reads its new state
  // through the same name.
  auto& d = s.events->PointerData();
  EXPECT_EQ(d.position, glm::vec2(30, 50));
  // One step from (10, 10) to (30, 50).
  EXPECT_EQ(d.delta, glm::vec2(20, 40));
  EXPECT_EQ(d.pointerCurrentRaycast.sceneObject.Get(), b.Object());
  EXPECT_EQ(d.pointerPress.Get(), b.Object());
  EXPECT_EQ(d.EnterEventCamera(), nullptr);  // overlay canvas
  s.input.Release();
  EXPECT_EQ(d.pointerPress.Get(), nullptr);
}

TEST(UiEvents, ElasticScrollSpringsBackAndInertiaCoasts) {
  EventScene s;
  RectTransform* view = Scene::Rect(s.root, "View", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {400, 400});
  view->GetSceneObject()->AddComponent<UI::Image>();
  auto* scroll = view->GetSceneObject()->AddComponent<UI::ScrollRect>();
  RectTransform* content =
      Scene::Rect(view->GetSceneObject(), "Content", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 2000});
  // Movement type and inertia are left at their defaults, and this test depends on those being
  // elastic and on.
  scroll->content = content;
  scroll->horizontal = false;
  std::vector<glm::vec2> changes;
  scroll->onValueChanged.Add([&](glm::vec2 v) { changes.push_back(v); });
  s.input.Frame();
  EXPECT_TRUE(changes.empty());  // no report before anything moved

  // Pulled down past the top: it follows less than the finger, then eases back after release.
  s.input.Press({200, 300});
  s.input.MoveTo({200, 100}, 4);
  float pulled = content->AnchoredPosition().y;
  EXPECT_LT(pulled, 0);
  // The finger moved down 200 pixels; content that followed it fully would stand at -200.
  EXPECT_GT(pulled, -200);
  s.input.Release();
  EngineLoop::Get().RunFrames(60);
  EXPECT_NEAR(content->AnchoredPosition().y, 0, 1e-3);
  EXPECT_FALSE(changes.empty());

  // A quick flick up keeps moving after the release, slows down and stops inside the bounds.
  s.input.Press({200, 50});
  // Three steps of 100 pixels each give the content a high speed at the moment of release.
  s.input.MoveTo({200, 350}, 3);
  s.input.Release();
  float atRelease = content->AnchoredPosition().y;
  EngineLoop::Get().RunFrames(10);
  float coasted = content->AnchoredPosition().y;
  EXPECT_GT(coasted, atRelease + 50);
  EngineLoop::Get().RunFrames(600);
  // An exact comparison: the speed must come down to zero itself and not just become very small.
  EXPECT_EQ(scroll->Velocity(), glm::vec2(0));
  // The content is 2000 tall in a view of 400, so 1600 is the furthest it may rest.
  EXPECT_LE(content->AnchoredPosition().y, 1600 + 1e-3);
  EXPECT_GE(scroll->VerticalNormalizedPosition(), 0.0f);
}

TEST(UiEvents, ButtonTintFollowsPressAndInteractable) {
  EventScene s;
  CountedButton b(s.root, "B", {0, 0}, {200, 200});
  // The expected colours are read from the button itself, so the test does not depend on
  // particular default values.
  const UI::ColorBlock& colors = b.button->colors;
  s.input.Frame();
  EXPECT_EQ(b.image->TintColor(), colors.normalColor);
  s.input.Press({100, 100});
  EXPECT_EQ(b.image->TintColor(), colors.pressedColor);
  s.input.Release();
  EXPECT_EQ(b.image->TintColor(), colors.normalColor);
  b.button->interactable = false;
  // Setting the field alone is not enough here; the tint is checked after a frame has run.
  s.input.Frame();
  EXPECT_EQ(b.image->TintColor(), colors.disabledColor);
  // The tint multiplies the drawn colour.
  const auto& lists = CollectUiDrawLists();
  EXPECT_NEAR(lists[0].vertices[0].color.a, colors.disabledColor.a, 1e-6);

  // A graphic added after the button still gets the tint.
  RectTransform* rt = Scene::Rect(s.root, "Late", {0, 0}, {0, 0}, {0, 0}, {500, 500}, {50, 50});
  // The reverse of the order in CountedButton: there is no image yet when the button is added, so
  // it has to find its graphic later.
  auto* late = rt->GetSceneObject()->AddComponent<UI::Button>();
  auto* lateImage = rt->GetSceneObject()->AddComponent<UI::Image>();
  late->interactable = false;
  s.input.Frame();
  EXPECT_EQ(lateImage->TintColor(), late->colors.disabledColor);
}

TEST(UiEvents, NestedCanvasThatSortsItselfDrawsAndTakesRaysOnTop) {
  EventScene s;
  SceneObject* popup =
      Scene::Rect(s.root, "Popup", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})->GetSceneObject();
  auto* popupCanvas = popup->AddComponent<Canvas>();
  // Without this the later sibling would cover the popup; with it the popup is placed by its own
  // sortingOrder.
  popupCanvas->overrideSorting = true;
  popupCanvas->sortingOrder = 10;
  CountedButton inPopup(popup, "InPopup", {0, 0}, {300, 300});
  CountedButton later(s.root, "Later", {0, 0}, {300, 300});  // after the popup in sibling order
  s.input.Tap({100, 100});
  EXPECT_EQ(inPopup.clicks, 1);
  EXPECT_EQ(later.clicks, 0);
  const auto& lists = CollectUiDrawLists();
  // The popup gets a list of its own, and the lists come in rising sortingOrder, so the one to be
  // drawn on top is last.
  ASSERT_EQ(lists.size(), 2u);
  EXPECT_EQ(lists[1].sortingOrder, 10);
  // The popup still lays out inside its parent and reports local points like any rectangle.
  glm::vec2 local;
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(
      *inPopup.Object()->GetComponent<RectTransform>(), {100, 50}, nullptr, local));
  EXPECT_EQ(local, glm::vec2(100, 50));  // pivot bottom-left at the screen's origin
  // The button is 300 wide from x = 0, so 299 is inside and 301 outside.
  EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(
      *inPopup.Object()->GetComponent<RectTransform>(), {299, 10}));
  EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(
      *inPopup.Object()->GetComponent<RectTransform>(), {301, 10}));
  // Without its own sorting it is part of the parent's list again, and sibling order rules.
  popupCanvas->overrideSorting = false;
  s.input.Tap({100, 100});
  EXPECT_EQ(later.clicks, 1);
  EXPECT_EQ(CollectUiDrawLists().size(), 1u);
}

TEST(UiEvents, CanvasesOfDecorationLetRaysThroughUntilAGraphicTakesThem) {
  EventScene s;
  CountedButton under(s.root, "Under", {0, 0}, {400, 400});
  SceneObject* top = SceneObject::Create("Top");
  top->AddComponent<Canvas>()->sortingOrder = 5;
  // Covers exactly the same area as the button on the lower canvas, so only raycastTarget decides
  // which of them is hit.
  RectTransform* label = Scene::Rect(top, "Label", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {400, 400});
  auto* image = label->GetSceneObject()->AddComponent<UI::Image>();
  image->raycastTarget = false;
  s.input.Tap({100, 100});
  EXPECT_EQ(under.clicks, 1);
  image->raycastTarget = true;  // no notice to the UI: the next ray must see it
  s.input.Tap({100, 100});
  // The image has no click handler, yet as the first hit it keeps the click from the button
  // beneath.
  EXPECT_EQ(under.clicks, 1);
  EXPECT_EQ(s.events->PointerData().pointerCurrentRaycast.sceneObject.Get(),
            label->GetSceneObject());
}

TEST(UiEvents, MovingCanvasesKeepTheirPlaceAndReparentedOnesJoinTheirNewTree) {
  EventScene s;
  SceneObject* hud = SceneObject::Create("Hud");
  auto* hudCanvas = hud->AddComponent<Canvas>();
  hudCanvas->sortingOrder = 5;
  RectTransform* label = Scene::Rect(hud, "Label", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {400, 400});
  auto* image = label->GetSceneObject()->AddComponent<UI::Image>();
  for (int i = 0; i < 3; ++i) {
    // Moving a root canvas's transform must not make it lose its standing as a root, even after a
    // frame has run.
    hud->GetTransform().SetPosition({float(i), 0, 0});
    s.input.Frame();
    EXPECT_TRUE(hudCanvas->IsRootCanvas());
  }
  hud->GetTransform().SetParent(&s.root->GetTransform(), false);
  // No frame runs between the reparenting and these checks, so the canvas tree must already be up
  // to date when it is asked.
  EXPECT_FALSE(hudCanvas->IsRootCanvas());
  EXPECT_EQ(hudCanvas->RootCanvas(), s.canvas);
  EXPECT_EQ(image->GetCanvas(), hudCanvas);
  s.input.Press({100, 100});
  // The ray hit names the root canvas, while the image itself still reports the nested one as its
  // canvas.
  EXPECT_EQ(s.events->PointerData().pointerCurrentRaycast.canvas.Get(), s.canvas);
  s.input.Release();
  hud->GetTransform().SetParent(nullptr);
  EXPECT_TRUE(hudCanvas->IsRootCanvas());
  // A canvas without one above it is its own root.
  EXPECT_EQ(hudCanvas->RootCanvas(), hudCanvas);
}
