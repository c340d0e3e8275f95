#include "RaceFixture.h"
#include "engine/assets/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PictureWork.h"
#include "engine/render/StaticBatch.h"
#include "game/race/Pickups.h"
#include "game/race/pieces/Spring.h"

namespace RaceTest {

namespace {

// What the race's renderers would draw: how many, their triangles and the world box around
// their vertices.
struct Drawn {
  int renderers = 0;
  size_t triangles = 0;
  glm::vec3 lo{1e9f}, hi{-1e9f};
};

void Add(Drawn& d, const Mesh& mesh, const glm::mat4& m) {
  ++d.renderers;
  d.triangles += mesh.TriangleCount();
  for (const glm::vec3& p : mesh.positions) {
    const glm::vec3 w(m * glm::vec4(p, 1));
    d.lo = glm::min(d.lo, w);
    d.hi = glm::max(d.hi, w);
  }
}

Drawn Count(SceneObject* root) {
  Drawn d;
  for (MeshRenderer* r : root->GetComponentsInChildren<MeshRenderer>())
    if (r->visible && r->IsActiveAndEnabled())
      Add(d, *r->GetComponent<MeshFilter>()->SharedMesh(), r->GetTransform().LocalToWorldMatrix());
  for (StaticBatch* b : StaticBatch::Of(root))
    if (b->Draws()) Add(d, *b->SharedMesh(), root->GetTransform().LocalToWorldMatrix());
  return d;
}

std::vector<StaticBatch*> Batches() {
  return StaticBatch::Of(Zel::Playground::instance->GetSceneObject());
}

}  // namespace

class TrackBatch : public RaceFixture {
 protected:
  // Level 5 has gems, a spring, boosters and a crate on its sections; 2 s in, the race runs.
  void Race() {
    Random::SeedGlobal(1);
    Zel::RaceLauncher::EnsureRuntime();
    Zel::RaceLauncher::PrepareLevel(5, [](const Zel::RaceLauncher::Result&) {});
    Zel::RaceLauncher::Start(true);
    Frames(120);
    ASSERT_TRUE(Zel::Playground::instance);
  }
  void TearDown() override {
    RaceFixture::TearDown();
    Engine::PictureWork::Force(false);
  }
};

TEST_F(TrackBatch, StillPartsDrawMergedInFewerCallsAndGemsAndSpringsDrawAlone) {
  Engine::PictureWork::Force(true);  // a race that is drawn
  Race();
  SceneObject* root = Zel::Playground::instance->GetSceneObject();
  const auto batches = Batches();
  ASSERT_GT(batches.size(), 1u);  // several stretches, each a few meshes

  const Drawn merged = Count(root);
  for (StaticBatch* b : batches) b->SetMerged(false);
  const Drawn separate = Count(root);
  for (StaticBatch* b : batches) b->SetMerged(true);
  EXPECT_LT(merged.renderers, separate.renderers);
  EXPECT_EQ(merged.triangles, separate.triangles);
  // Merged where the sections lay when built, and they have not moved since.
  EXPECT_LT(glm::length(merged.lo - separate.lo), 1e-2f);
  EXPECT_LT(glm::length(merged.hi - separate.hi), 1e-2f);

  int floors = 0;
  for (StaticBatch* b : batches) {
    size_t triangles = 0;
    for (const auto& s : b->Sources()) {
      ASSERT_TRUE(s);
      triangles += s->GetComponent<MeshFilter>()->SharedMesh()->TriangleCount();
      floors += s->GetSceneObject()->Name() == "Floor";
      EXPECT_FALSE(s->GetComponentInParent<Zel::Gem>(true)) << "a gem was merged";
      EXPECT_FALSE(s->GetComponentInParent<Zel::Spring>(true)) << "a spring was merged";
    }
    EXPECT_EQ(b->SharedMesh()->TriangleCount(), triangles);
  }
  EXPECT_GT(floors, 3);

  // Gems and the spring still draw themselves: picked up or bouncing, they show it.
  int gems = 0, springs = 0;
  for (MeshRenderer* r : root->GetComponentsInChildren<MeshRenderer>()) {
    if (!r->visible) continue;
    gems += r->GetComponentInParent<Zel::Gem>() != nullptr;
    springs += r->GetComponentInParent<Zel::Spring>() != nullptr;
  }
  EXPECT_GT(gems, 10);
  EXPECT_GT(springs, 0);
}

TEST_F(TrackBatch, HeadlessRacesMergeNothing) {
  Race();
  EXPECT_TRUE(Batches().empty());
}

}  // namespace RaceTest
