/*
 * Checks how StaticBatch::Combine merges renderers that share a material and a layer into one mesh
 * in a parent's space, hides the sources and leaves the rest drawing themselves. The fixture
 * resets the engine loop around the test and builds objects with a mesh filter and a renderer. The
 * test is one sequence: combine, compare the merged geometry with the sources, then toggle,
 * dissolve and destroy. Later steps rely on the state left by earlier ones, so their order
 * matters.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/assets/Material.h"
#include "engine/assets/Mesh.h"
#include "engine/core/EngineLoop.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/StaticBatch.h"

using namespace Engine;

namespace {

class StaticBatchTest : public ::testing::Test {
 protected:
  void SetUp() override { EngineLoop::Get().Reset(); }
  void TearDown() override { EngineLoop::Get().Reset(); }

  // No call here passes a parent, so the parts are not children of the batch's parent, and
  // destroying that parent later leaves them alive for the last checks.
  MeshRenderer* Part(const char* name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> m,
                     SceneObject* parent = nullptr) {
    SceneObject* o = SceneObject::Create(name, parent);
    o->AddComponent<MeshFilter>()->SetSharedMesh(std::move(mesh));
    o->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(m));
    return o->GetComponent<MeshRenderer>();
  }
  // The 1 in w makes the translation count; w is dropped without a divide, which is right for
  // object transforms but not for a projection.
  static glm::vec3 World(const glm::mat4& m, const glm::vec3& p) {
    return glm::vec3(m * glm::vec4(p, 1));
  }
};

TEST_F(StaticBatchTest, MergesPerMaterialAndLayerInTheParentsSpaceAndLeavesTheRest) {
  auto stone = std::make_shared<Material>("Standard");
  // Built with the same argument as stone but a separate object: its one user stays unmerged, so
  // parts are grouped by material object.
  auto moss = std::make_shared<Material>("Standard");
  auto glass = std::make_shared<Material>("Transparent");
  // Three different side lengths, so a swapped axis would show up in the vertex comparison.
  auto box = MeshFactory::Box({1, 2, 3});
  auto ball = MeshFilter::MakePrimitive("Sphere", glm::vec3(0));  // has a coarse version
  ASSERT_TRUE(ball->coarse);

  // The batch's parent is turned, moved and scaled: the merged mesh lies in its space.
  SceneObject* parent = SceneObject::Create("Track");
  parent->GetTransform().SetPosition({3, -2, 10});
  parent->GetTransform().SetEulerAngles({10, 30, 0});
  parent->GetTransform().SetLocalScale({2, 2, 2});

  MeshRenderer* plain = Part("Plain", box, stone);
  MeshRenderer* turned = Part("Turned", box, stone);
  turned->GetTransform().SetPosition({5, 1, 40});
  turned->GetTransform().SetEulerAngles({0, 70, 20});
  MeshRenderer* mirrored = Part("Mirrored", box, stone);
  mirrored->GetTransform().SetPosition({-4, 0, 12});
  // A scale of -1 on one axis flips the winding of every triangle, so the merge has to reverse
  // their index order.
  mirrored->GetTransform().SetLocalScale({-1, 1, 1});
  MeshRenderer* lowA = Part("LayerA", box, stone);
  MeshRenderer* lowB = Part("LayerB", box, stone);
  lowA->GetSceneObject()->SetLayer(5);
  lowB->GetSceneObject()->SetLayer(5);
  MeshRenderer* alone = Part("Alone", box, moss);
  MeshRenderer* paneA = Part("PaneA", box, glass);
  MeshRenderer* paneB = Part("PaneB", box, glass);
  MeshRenderer* ballA = Part("BallA", ball, stone);
  MeshRenderer* ballB = Part("BallB", ball, stone);
  MeshRenderer* hidden = Part("Hidden", box, stone);
  hidden->visible = false;
  MeshRenderer* off = Part("Off", box, stone);
  off->GetSceneObject()->SetActive(false);
  MeshRenderer* twoMaterials = Part("TwoMaterials", box, stone);
  // The first material matches the main batch, but a second one is enough to keep the renderer
  // out.
  twoMaterials->SetSharedMaterials({stone, moss});

  // Fourteen entries for thirteen renderers: five are merged, one was hidden beforehand and seven
  // keep drawing.
  const std::vector<MeshRenderer*> all = {plain,  turned, mirrored,     lowA,  lowB,
                                          alone,  paneA,  paneB,        ballA, ballB,
                                          hidden, off,    twoMaterials, plain};
  const auto batches = StaticBatch::Combine(all, parent, "Stretch");
  ASSERT_EQ(batches.size(), 2u);
  StaticBatch* main = batches[0];
  StaticBatch* low = batches[1];
  ASSERT_EQ(main->Sources().size(), 3u);  // plain (listed twice), turned, mirrored
  EXPECT_EQ(low->Sources().size(), 2u);
  EXPECT_EQ(low->Layer(), 5);
  EXPECT_EQ(main->Parent(), parent);
  EXPECT_EQ(main->SharedMaterial(), stone);
  EXPECT_TRUE(main->Draws());
  for (MeshRenderer* r : {plain, turned, mirrored, lowA, lowB}) EXPECT_FALSE(r->visible);
  // What cannot draw the same from one mesh, or has no partner, keeps drawing itself.
  for (MeshRenderer* r : {alone, paneA, paneB, ballA, ballB, off, twoMaterials})
    EXPECT_TRUE(r->visible) << r->GetSceneObject()->Name();
  EXPECT_FALSE(hidden->visible);

  // Every source vertex lands where its object showed it; every triangle keeps its front toward
  // its normal (the mirrored one turned back).
  const Mesh& merged = *main->SharedMesh();
  // Counting the repeated plain twice would give four boxes here.
  ASSERT_EQ(merged.TriangleCount(), 3 * box->TriangleCount());
  const glm::mat4 toWorld = parent->GetTransform().LocalToWorldMatrix();
  // Runs on across the sources, so the merged vertices must keep the list's order, one for each
  // source vertex.
  size_t v = 0;
  for (MeshRenderer* r : {plain, turned, mirrored}) {
    const glm::mat4 m = r->GetTransform().LocalToWorldMatrix();
    for (const glm::vec3& p : box->positions) {
      const glm::vec3 want = World(m, p), got = World(toWorld, merged.positions[v++]);
      ASSERT_LT(glm::length(want - got), 1e-3f) << r->GetSceneObject()->Name();
    }
  }
  for (size_t i = 0; i < merged.indices.size(); i += 3) {
    const glm::vec3 a = merged.positions[merged.indices[i]];
    const glm::vec3 b = merged.positions[merged.indices[i + 1]];
    const glm::vec3 c = merged.positions[merged.indices[i + 2]];
    // The cross product of two edges points out of the front side, so a positive dot product means
    // front and normal agree. Without the winding reversal the mirrored box would give negative
    // values.
    EXPECT_GT(glm::dot(glm::cross(b - a, c - a), merged.normals[merged.indices[i]]), 0)
        << "triangle " << i / 3;
  }

  // Drawn separately again for a comparison, then merged; a batch that ends gives its parts back,
  // and one whose parent goes goes with it.
  main->SetMerged(false);
  // The batch stops drawing while its sources are visible, so nothing is drawn twice.
  EXPECT_FALSE(main->Draws());
  EXPECT_TRUE(plain->visible && turned->visible && mirrored->visible);
  main->SetMerged(true);
  EXPECT_FALSE(plain->visible);
  parent->SetActive(false);
  EXPECT_FALSE(main->Draws());
  parent->SetActive(true);
  StaticBatch::Dissolve(main);
  EXPECT_TRUE(plain->visible && turned->visible && mirrored->visible);
  EXPECT_EQ(StaticBatch::Of(parent), std::vector<StaticBatch*>{low});
  World::Get().DestroyNow(parent);
  EXPECT_TRUE(StaticBatch::Of(parent).empty());
  EXPECT_TRUE(lowA->visible && lowB->visible);
}

}  // namespace
