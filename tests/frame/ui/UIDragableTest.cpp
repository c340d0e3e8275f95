/*
 * Feeds pointer events by hand to a draggable element and checks the positions and states it
 * reports. A drag goes through begin, any number of moves and end, and all of them share one event
 * object whose position and delta the Pointer helper updates. The element reports where it should
 * be and does not move itself.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/core/EngineLoop.h"
#include "engine/ui/EventData.h"
#include "engine/ui/RectTransform.h"
#include "frame/ui/UIDragable.h"
#include "tests/support/TestContext.h"

using namespace Lumora;
using State = UIDragable::State;

namespace {
class UIDragableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    context_.emplace(TestSupport::TestContext::Options{.dataFolder = false});
    // Both fields are static, so a drag or a cancel left over from one test would reach the next.
    UIDragable::current = nullptr;
    UIDragable::cancelDrag = false;
    // A screen-space parent at the origin: pointer pixels are its local points.
    Engine::SceneObject* parent = Engine::SceneObject::Create("area");
    parent->AddComponent<Engine::RectTransform>()->SetSizeDelta({1000, 1000});
    Engine::SceneObject* o = Engine::SceneObject::Create("item", parent);
    o->AddComponent<Engine::RectTransform>()->SetAnchoredPosition({30, 40});
    drag = o->AddComponent<UIDragable>();
    drag->OnStateChanged.Add([this](State s) { seen.push_back(s); });
  }
  void TearDown() override { context_.reset(); }

  // Works out the delta from the last position, so calls must follow the order of the movement.
  void Pointer(glm::vec2 at) {
    data.delta = at - data.position;
    data.position = at;
  }

  UIDragable* drag = nullptr;
  std::vector<State> seen;
  Engine::UI::PointerEventData data;

 private:
  std::optional<TestSupport::TestContext> context_;
};
}  // namespace

TEST_F(UIDragableTest, DragReportsPositionKeepingTheGrabOffset) {
  Pointer({10, 10});
  drag->OnBeginDrag(data);
  // The offset is the element's position minus the pointer's: (30, 40) - (10, 10) = (20, 30). Each
  // move adds it again, so (110, 60) gives (130, 90).
  EXPECT_EQ(drag->offset, glm::vec2(20, 30));
  // Beginning is not yet dragging; that starts with the first move.
  EXPECT_FALSE(drag->IsDragging());
  Pointer({110, 60});
  drag->OnDrag(data);
  EXPECT_TRUE(drag->IsDragging());
  EXPECT_EQ(drag->Position, glm::vec2(130, 90));
  EXPECT_EQ(drag->Delta, glm::vec2(100, 50));
  // Listeners place the element; the component leaves it where it is.
  EXPECT_EQ(drag->rectTransform()->AnchoredPosition(), glm::vec2(30, 40));
  drag->OnEndDrag(data);
  EXPECT_FALSE(drag->IsDragging());
  EXPECT_EQ(seen, (std::vector<State>{State::StartDrag, State::Dragging, State::EndDrag}));
}

TEST_F(UIDragableTest, SnapRoundsHalvesToEvenAndBoundsClampAfterIt) {
  struct Case {
    bool snap;
    glm::vec2 threshold;
    bool bound;
    glm::vec2 min, max, in, out;
  };
  // Snapping divides by the threshold, rounds and multiplies back: 74 / 50 = 1.48 gives 50, and 26
  // / 50 = 0.52 gives 50 too. Bounds come last, so a result may lie off the grid, as 80 does.
  const Case cases[] = {
      {true, {50, 50}, false, {}, {}, {74, 26}, {50, 50}},
      {true, {50, 50}, false, {}, {}, {75, 125}, {100, 100}},  // 1.5 -> 2, 2.5 -> 2
      {true, {50, 50}, false, {}, {}, {25, -25}, {0, 0}},      // 0.5 -> 0, -0.5 -> 0
      {false, {1, 1}, true, {0, 0}, {100, 0}, {150, 30}, {100, 0}},
      {true, {50, 50}, true, {0, 0}, {80, 80}, {90, 10}, {80, 0}},  // snapped to 100, then clamped
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.in.x << "," << c.in.y);
    drag->snap = {c.snap, c.threshold};
    drag->bound = {c.bound, c.min, c.max};
    EXPECT_EQ(drag->Constrain(c.in), c.out);
  }
  // And through a real drag.
  drag->snap = {true, {50, 50}};
  drag->bound = {};
  // Grabs the element exactly at its own position, so the offset is zero and the snapped pointer
  // position is the result.
  Pointer({30, 40});
  drag->OnBeginDrag(data);  // no offset
  Pointer({74, 26});
  drag->OnDrag(data);
  EXPECT_EQ(drag->Position, glm::vec2(50, 50));
}

TEST_F(UIDragableTest, CancelEndsTheDragAtTheNextDragEvent) {
  UIDragable::CancelDrag();  // nothing under way: no effect
  EXPECT_FALSE(UIDragable::cancelDrag);
  drag->OnBeginDrag(data);
  Pointer({50, 50});
  drag->OnDrag(data);
  // Set by hand here, so that the test can see the cancelled drag clear it.
  data.pointerDrag = drag->GetSceneObject();
  UIDragable::CancelDrag();
  Pointer({80, 80});
  // This move is used up by the cancel: it reports the end of the drag instead of another
  // Dragging, and resets the flag.
  drag->OnDrag(data);
  EXPECT_EQ(seen, (std::vector<State>{State::StartDrag, State::Dragging, State::EndDrag}));
  EXPECT_FALSE(data.pointerDrag);  // no further events for this drag
  EXPECT_FALSE(drag->IsDragging());
  EXPECT_FALSE(UIDragable::cancelDrag);
}

TEST_F(UIDragableTest, FrozenElementIgnoresMovement) {
  drag->IsFreezed = true;
  drag->OnBeginDrag(data);
  Pointer({500, 500});
  drag->OnDrag(data);
  // Position keeps its initial zero. The start is still reported, but the move is not.
  EXPECT_EQ(drag->Position, glm::vec2(0, 0));
  EXPECT_EQ(seen, std::vector<State>{State::StartDrag});
}
