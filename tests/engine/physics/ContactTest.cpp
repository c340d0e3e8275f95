#include "PhysicsFixture.h"

namespace PhysicsTest {

namespace {
// Writes every trigger and collision call it gets, with the other side's object name.
struct Recorder : Component {
  std::vector<std::string>* log = nullptr;
  std::string tag;
  void Note(const char* what, Collider* other) {
    log->push_back(tag + "." + what + ":" + other->GetSceneObject()->Name());
  }
  void OnTriggerEnter(Collider* other) override { Note("enter", other); }
  void OnTriggerStay(Collider* other) override { Note("stay", other); }
  void OnTriggerExit(Collider* other) override { Note("exit", other); }
  void OnCollisionEnter(const Collision& c) override {
    Note("hit", c.collider);
    normal = c.contacts.empty() ? glm::vec3(0) : c.contacts.front().normal;
    relative = c.relativeVelocity;
  }
  glm::vec3 normal{0};
  glm::vec3 relative{0};
};

int Count(const std::vector<std::string>& log, const std::string& entry) {
  return static_cast<int>(std::count(log.begin(), log.end(), entry));
}
}  // namespace

class ContactTest : public PhysicsFixture {
 protected:
  SceneObject* Zone(const glm::vec3& at, const glm::vec3& size) {
    SceneObject* o = SceneObject::Create("Zone");
    o->GetTransform().SetPosition(at);
    auto* box = o->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetTrigger(true);
    Listen(o, "zone");
    return o;
  }
  Recorder* Listen(SceneObject* o, const char* tag) {
    auto* r = o->AddComponent<Recorder>();
    r->log = &log;
    r->tag = tag;
    return r;
  }
  std::vector<std::string> log;
};

TEST_F(ContactTest, TriggerEnterStayExitOnBothSides) {
  // A ball falls through a thin zone: enter once, stays while inside, exit once.
  Zone({0, 5, 0}, {4, 1, 4});
  SceneObject* ball = Ball({0, 8, 0});
  Listen(ball, "ball");
  Seconds(2);
  EXPECT_EQ(Count(log, "zone.enter:Ball"), 1);
  EXPECT_EQ(Count(log, "ball.enter:Zone"), 1);
  EXPECT_EQ(Count(log, "zone.exit:Ball"), 1);
  EXPECT_EQ(Count(log, "ball.exit:Zone"), 1);
  int stays = Count(log, "zone.stay:Ball");
  EXPECT_GE(stays, 2);
  EXPECT_EQ(Count(log, "ball.stay:Zone"), stays);
  auto first = [&](const std::string& e) { return std::find(log.begin(), log.end(), e); };
  EXPECT_LT(first("zone.enter:Ball"), first("zone.stay:Ball"));
  EXPECT_LT(first("zone.stay:Ball"), first("zone.exit:Ball"));
}

TEST_F(ContactTest, TriggerNeedsRealOverlapNotBoundingBoxes) {
  // A sphere inside the corner of a rotated box's bounding box, but outside the box itself.
  SceneObject* zone = Zone({0, 0, 0}, {2, 2, 2});
  zone->GetTransform().SetEulerAngles({0, 45, 0});
  SceneObject* ball = Ball({1.2f, 0, 1.2f}, 0.2f);
  ball->GetComponent<Rigidbody>()->SetUseGravity(false);
  Steps(5);
  EXPECT_TRUE(log.empty());
  ball->GetTransform().SetPosition({0.5f, 0, 0.5f});
  Steps(2);
  EXPECT_EQ(Count(log, "zone.enter:Ball"), 1);
}

TEST_F(ContactTest, ExitWhenEitherSideIsDisabledOrDestroyed) {
  struct Case {
    const char* name;
    bool destroyZone;
    bool destroy;  // else disable
    const char* expected;
  };
  const Case cases[] = {
      {"zone destroyed", true, true, "ball.exit:Zone"},
      {"ball destroyed", false, true, "zone.exit:Ball"},
      {"zone disabled", true, false, "ball.exit:Zone"},
      {"ball disabled", false, false, "zone.exit:Ball"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestSupport::TestContext row({.frameSeconds = 0.02, .dataFolder = false});
    log.clear();
    SceneObject* zone = Zone({0, 0, 0}, {4, 4, 4});
    SceneObject* ball = Ball({0, 0, 0});
    ball->GetComponent<Rigidbody>()->SetUseGravity(false);
    Listen(ball, "ball");
    Steps(3);
    ASSERT_EQ(Count(log, "zone.enter:Ball"), 1);
    SceneObject* gone = c.destroyZone ? zone : ball;
    if (c.destroy)
      World::Get().Destroy(gone);
    else
      gone->SetActive(false);
    Steps(3);
    EXPECT_EQ(Count(log, c.expected), 1);
    // The side that went away hears nothing more, and nothing repeats.
    EXPECT_EQ(Count(log, "zone.exit:Ball") + Count(log, "ball.exit:Zone"), 1);
    size_t calls = log.size();
    Steps(3);
    EXPECT_EQ(log.size(), calls);
  }
}

TEST_F(ContactTest, ObjectDestroyedInsideACallIsNotCalledAgain) {
  // Two zones overlap the ball in the same step; the ball's object goes in the first call.
  static int picks = 0;
  picks = 0;
  struct Picker : Component {
    void OnTriggerEnter(Collider*) override {
      ++picks;
      World::Get().DestroyNow(GetSceneObject());
    }
  };
  Zone({0, 0, 0}, {4, 4, 4});
  Zone({0, 1, 0}, {4, 4, 4});
  SceneObject* ball = Ball({0, 0, 0});
  ball->GetComponent<Rigidbody>()->SetUseGravity(false);
  Ref<SceneObject> ref(ball);
  ball->AddComponent<Picker>();
  Steps(3);
  EXPECT_FALSE(ref);
  EXPECT_EQ(picks, 1);
  // The zone that announced the ball also hears it leave; the other never met it.
  EXPECT_EQ(Count(log, "zone.enter:Ball"), 1);
  EXPECT_EQ(Count(log, "zone.exit:Ball"), 1);
}

TEST_F(ContactTest, ObjectMarkedForDestructionInsideACallIsNotCalledAgain) {
  // An effector that removes itself after acting, hit by two colliders in the same step.
  static int performs = 0;
  performs = 0;
  struct Once : Component {
    void OnTriggerEnter(Collider*) override {
      ++performs;
      World::Get().Destroy(this);
    }
  };
  SceneObject* zone = Zone({0, 0, 0}, {4, 4, 4});
  zone->AddComponent<Once>();
  for (float x : {-1.0f, 1.0f}) Ball({x, 0, 0})->GetComponent<Rigidbody>()->SetUseGravity(false);
  Steps(3);
  EXPECT_EQ(performs, 1);
  EXPECT_EQ(Count(log, "zone.enter:Ball"), 2);  // the rest of the object still hears both
  EXPECT_EQ(zone->GetComponent<Once>(), nullptr);
}

TEST_F(ContactTest, CollisionEnterOnceWhenSolidsFirstTouch) {
  SceneObject* floor = Floor();
  Recorder* f = Listen(floor, "floor");
  SceneObject* ball = Ball({0, 2, 0});
  Recorder* b = Listen(ball, "ball");
  Seconds(2);
  EXPECT_EQ(Count(log, "floor.hit:Ball"), 1);
  EXPECT_EQ(Count(log, "ball.hit:Floor"), 1);
  EXPECT_EQ(log.size(), 2u);      // resting contact is not a new collision
  EXPECT_GT(b->normal.y, 0.99f);  // from the floor toward the ball
  EXPECT_LT(f->normal.y, -0.99f);
  EXPECT_GT(b->relative.y, 3.0f);  // the floor came at the falling ball
}

TEST_F(ContactTest, KinematicBodiesMeetTriggersAndDynamicBodiesOnly) {
  SceneObject* floor = Floor();
  Listen(floor, "floor");
  Zone({0, 1, 0}, {2, 2, 2});
  SceneObject* lift = SceneObject::Create("Lift");
  lift->GetTransform().SetPosition({0, 0.5f, 0});  // resting on the floor, inside the zone
  lift->AddComponent<BoxCollider>();
  lift->AddComponent<Rigidbody>()->SetKinematic(true);
  Listen(lift, "lift");
  Steps(3);
  EXPECT_EQ(Count(log, "zone.enter:Lift"), 1);
  EXPECT_EQ(Count(log, "floor.hit:Lift"), 0);
  // It turns dynamic: now the floor holds it and says so.
  lift->GetComponent<Rigidbody>()->SetKinematic(false);
  lift->GetTransform().SetPosition({0, 0.6f, 0});
  Steps(20);
  EXPECT_EQ(Count(log, "floor.hit:Lift"), 1);
  EXPECT_EQ(Count(log, "zone.enter:Lift"), 1);  // still inside: no second enter
}

TEST_F(ContactTest, LayerMatrixKeepsLayersApart) {
  int player = PhysicsLayers::NameToLayer("Player");
  int gem = PhysicsLayers::NameToLayer("Gem");
  PhysicsLayers::SetLayersCollide(player, gem, false);
  SceneObject* floor = Floor(0, {40, 1, 40}, "Gem");
  Listen(floor, "floor");
  SceneObject* ball = Ball({0, 2, 0});
  ball->SetLayer(player);
  Seconds(1);
  EXPECT_LT(ball->GetTransform().Position().y, -1);  // fell through
  EXPECT_TRUE(log.empty());
  // Allowed again: the next ball lands.
  PhysicsLayers::SetLayersCollide(player, gem, true);
  SceneObject* second = Ball({5, 2, 0});
  second->SetLayer(player);
  Seconds(1);
  EXPECT_NEAR(second->GetTransform().Position().y, 0.5f, 0.03f);
}

TEST_F(ContactTest, TriggersDoNotPushAndStaticPairsAreSilent) {
  SceneObject* zone = Zone({0, 0, 0}, {10, 1, 10});
  Floor(-0.3f);  // static, overlaps the zone: no calls without a body
  SceneObject* ball = Ball({3, 0.2f, 0}, 0.2f);
  ball->GetComponent<Rigidbody>()->SetUseGravity(false);
  ball->GetComponent<Rigidbody>()->SetVelocity({0, 0, 1});
  Steps(10);
  (void)zone;
  EXPECT_EQ(Count(log, "zone.enter:Ball"), 1);
  EXPECT_EQ(Count(log, "zone.enter:Floor"), 0);
  EXPECT_NEAR(ball->GetComponent<Rigidbody>()->Velocity().z, 1, 1e-5f);
}

}  // namespace PhysicsTest
