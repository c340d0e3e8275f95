/*
 * Checks joints by where they let bodies go. The cases build bodies, step the simulation and then
 * measure the distance to the pivot, the gap between two joined bodies or the spin left on the
 * locked axes. The last case covers a joint that loses its connected body and one that has no body
 * at all.
 */
#include "engine/physics/BallJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/HingeJoint.h"

#include "PhysicsFixture.h"

namespace PhysicsTest {

class JointTest : public PhysicsFixture {};

TEST_F(JointTest, BallJointHangsABodyFromTheWorldAnchor) {
  SceneObject* bob = Ball({2, 10, 0}, 0.2f);
  auto* joint = bob->AddComponent<BallJoint>();
  joint->SetAnchor({-2, 0, 0});  // the pivot, 2 m to the left of the bob
  Steps(1);
  // Auto-configured once: the world anchor is where the pivot was.
  EXPECT_NEAR(glm::length(joint->ConnectedAnchor() - glm::vec3(0, 10, 0)), 0, 1e-4f);
  Seconds(2);
  // It swings on a 2 m rope around (0, 10, 0).
  glm::vec3 p = bob->GetTransform().Position();
  EXPECT_NEAR(glm::length(p - glm::vec3(0, 10, 0)), 2, 0.05f);
  EXPECT_LT(p.y, 10);
}

TEST_F(JointTest, AnchorsAreReadableAndWritableAndKeptWhenResetEveryFrame) {
  SceneObject* a = Ball({0, 5, 0});
  SceneObject* b = Ball({0, 3, 0});
  auto* joint = a->AddComponent<FixedJoint>();
  joint->SetConnectedBody(b->GetComponent<Rigidbody>());
  joint->SetAutoConfigureConnectedAnchor(false);
  joint->SetAnchor({0, -1, 0});
  // Both anchors start at the same world height, 5 - 1 = 3 + 1 = 4, so the joint has no gap to
  // close.
  joint->SetConnectedAnchor({0, 1, 0});
  EXPECT_EQ(joint->Anchor(), glm::vec3(0, -1, 0));
  EXPECT_EQ(joint->ConnectedAnchor(), glm::vec3(0, 1, 0));
  // What a reset-every-frame helper does: write the same anchors again.
  for (int i = 0; i < 60; ++i) {
    joint->SetAnchor({0, -1, 0});
    joint->SetConnectedAnchor({0, 1, 0});
    Steps(1);
  }
  glm::vec3 pa = a->GetTransform().Position();
  glm::vec3 pb = b->GetTransform().Position();
  EXPECT_NEAR(pa.y - pb.y, 2, 0.02f);  // held together while they fall
  // Sixty steps are 1.2 s, about 7 m of free fall, so rewriting the anchors must not hold the pair
  // up.
  EXPECT_LT(pa.y, 4);
}

TEST_F(JointTest, HingeTurnsAroundItsAxisOnly) {
  SceneObject* door = SceneObject::Create("Door");
  door->GetTransform().SetPosition({1, 5, 0});
  door->AddComponent<BoxCollider>()->SetSize({2, 0.2f, 0.2f});
  auto* body = door->AddComponent<Rigidbody>();
  auto* hinge = door->AddComponent<HingeJoint>();
  // The anchor is the left end of the 2 m box: the pivot lies at (0, 5, 0) and the centre must
  // stay 1 m from it.
  hinge->SetAnchor({-1, 0, 0});
  hinge->SetAxis({0, 0, 1});
  Seconds(1);
  glm::vec3 p = door->GetTransform().Position();
  EXPECT_NEAR(glm::length(p - glm::vec3(0, 5, 0)), 1, 0.03f);
  EXPECT_NEAR(p.z, 0, 0.01f);
  glm::vec3 w = body->AngularVelocity();
  EXPECT_NEAR(w.x, 0, 0.05f);
  EXPECT_NEAR(w.y, 0, 0.05f);
}

TEST_F(JointTest, JointWithoutItsBodyWaitsAndConnectedBodyGoingAwayIsSafe) {
  SceneObject* a = Ball({0, 5, 0});
  SceneObject* b = Ball({0, 3, 0});
  auto* joint = a->AddComponent<FixedJoint>();
  joint->SetConnectedBody(b->GetComponent<Rigidbody>());
  Steps(3);
  World::Get().DestroyNow(b);
  Steps(3);
  EXPECT_EQ(joint->ConnectedBody(), nullptr);
  // With no Rigidbody on its object the joint has nothing to hold, and that must not be logged as
  // an error.
  SceneObject* lone = SceneObject::Create("NoBody");
  lone->AddComponent<BallJoint>();
  Steps(3);
  EXPECT_TRUE(errors.empty());
}

}  // namespace PhysicsTest
