/*
 * Checks the authored pieces on real content: prefabs are loaded through AssetStore and
 * instantiated instead of being built in code. The cases count piece components per template and
 * section, play an autopilot race over sections 52 to 55, and probe the ground under input zones
 * and the reach of the pipe. The fixture registers the piece components once the base race fixture
 * is up, before a test body loads a prefab. In the loops, what was instantiated is destroyed
 * before the next pass.
 */
#include <filesystem>
#include <optional>
#include <string>

#include "engine/assets/AssetStore.h"
#include "engine/assets/Prefab.h"
#include "engine/physics/Physics.h"
#include "game/data/info/PlayInfo.h"
#include "game/race/PhysicsLayer.h"
#include "game/race/pieces/Booster.h"
#include "game/race/pieces/Effector.h"
#include "game/race/pieces/IgnoreInput.h"
#include "game/race/pieces/MassModifier.h"
#include "game/race/pieces/Obstacle.h"
#include "game/race/pieces/PieceComponents.h"
#include "game/race/pieces/Spring.h"
#include "game/race/pieces/WaterPipe.h"
#include "tests/game/race/RaceFixture.h"

namespace PiecesTest {

using namespace Engine;

// The authored piece templates and the sections that feature them, on the real content.
class PieceContent : public RaceTest::RaceFixture {
 protected:
  void SetUp() override {
    RaceFixture::SetUp();
    Zel::RegisterPieceComponents();
  }
  template <class T>
  static size_t CountIn(SceneObject* root) {
    return root->GetComponentsInChildren<T>(true).size();
  }
};

TEST_F(PieceContent, TemplatesAndSectionsLoadWithTheirPieces) {
  struct Case {
    const char* path;
    size_t boosters, springs, pipes, zones, obstacles, effectors;
  } cases[] = {
      {"Game/Prefabs/Pieces/Booster", 1, 0, 0, 0, 0, 0},
      {"Game/Prefabs/Pieces/Spring", 0, 1, 0, 0, 0, 0},
      {"Game/Prefabs/Pieces/WaterPipe_Straight", 0, 0, 1, 0, 0, 0},
      {"Game/Prefabs/Pieces/MassModifier", 0, 0, 0, 1, 0, 0},
      {"Game/Prefabs/Pieces/IgnoreInput", 0, 0, 0, 1, 0, 0},
      {"Game/Prefabs/Pieces/Obstacle", 0, 0, 0, 0, 1, 0},
      {"Game/Prefabs/Pieces/Effector_Crate", 0, 0, 0, 0, 0, 1},
      {"Game/Roads/Road_52_1_6", 1, 0, 0, 1, 1, 1},
      {"Game/Roads/Road_53_2_7", 0, 2, 0, 0, 0, 0},
      {"Game/Roads/Road_54_2_8", 0, 0, 1, 1, 1, 0},
      {"Game/Roads/Road_55_3_9", 0, 0, 0, 1, 2, 2},
  };
  for (const Case& c : cases) {
    auto prefab = AssetStore::Load<Prefab>(c.path);
    ASSERT_TRUE(prefab) << c.path;
    SceneObject* o = prefab->Instantiate();
    ASSERT_TRUE(o) << c.path;
    EXPECT_EQ(CountIn<Zel::Booster>(o), c.boosters) << c.path;
    EXPECT_EQ(CountIn<Zel::Spring>(o), c.springs) << c.path;
    EXPECT_EQ(CountIn<Zel::WaterPipe>(o), c.pipes) << c.path;
    EXPECT_EQ(CountIn<Zel::MassModifier>(o) + CountIn<Zel::IgnoreInput>(o), c.zones) << c.path;
    EXPECT_EQ(CountIn<Zel::Obstacle>(o), c.obstacles) << c.path;
    EXPECT_EQ(CountIn<Zel::Effector>(o), c.effectors) << c.path;
    for (auto* pipe : o->GetComponentsInChildren<Zel::WaterPipe>(true)) {
      EXPECT_TRUE(pipe->animation) << c.path;
      EXPECT_TRUE(pipe->dummyParent) << c.path;
    }
    for (auto* fx : o->GetComponentsInChildren<Zel::Effector>(true)) {
      EXPECT_TRUE(fx->particle && fx->sound && !fx->destoryThese.empty()) << c.path;
    }
    World::Get().DestroyNow(o);
  }
  // gtest evaluates the streamed message on failure alone, so errors.front() is not reached while
  // the list is empty.
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(PieceContent, AutopilotRaceOverEveryPieceSectionFinishes) {
  std::optional<Zel::RaceLauncher::Result> result;
  Zel::RaceLauncher::EnsureRuntime();
  Zel::RaceLauncher::PrepareLevel(9, [&](const Zel::RaceLauncher::Result& r) { result = r; });
  // Set between PrepareLevel and Start, so that the track is laid from the four sections whose
  // piece counts the table above gives.
  Zel::PlayInfo::level.roads = {52, 53, 54, 55};
  Zel::RaceLauncher::Start(true);
  bool laid = false, burst = false;
  int rideFrames = 0;
  for (int f = 0; f < 60 * 300 && !result; ++f) {
    EngineLoop::Get().RunFrame();
    // Runs before the laying check below, so rides and the burst are first sampled one frame after
    // the track is seen. `burst` latches once the effectors of the sections, one in 52 and two in
    // 55, are all gone.
    if (laid) {
      SceneObject* track = Zel::Playground::instance->GetSceneObject();
      for (auto* pipe : track->GetComponentsInChildren<Zel::WaterPipe>(true))
        rideFrames += pipe->inAction ? 1 : 0;
      burst = burst || CountIn<Zel::Effector>(track) == 0;
    }
    if (!laid && Zel::Playground::instance) {
      SceneObject* track = Zel::Playground::instance->GetSceneObject();
      // The single WaterPipe, which section 54 brings, marks the track as laid. The flag then
      // stays true, so the sums are checked once: obstacles, for example, are 1 + 0 + 1 + 2 = 4.
      laid = CountIn<Zel::WaterPipe>(track) == 1;
      if (laid) {
        EXPECT_EQ(CountIn<Zel::Booster>(track), 1u);
        EXPECT_EQ(CountIn<Zel::Spring>(track), 2u);
        EXPECT_EQ(CountIn<Zel::Obstacle>(track), 4u);
      }
    }
  }
  EXPECT_TRUE(laid);
  EXPECT_GT(rideFrames, 60);  // the pipe sits where runners pass and rides its clip
  EXPECT_TRUE(burst);         // and so does the crate
  ASSERT_TRUE(result.has_value()) << "player z "
                                  << (Zel::Playground::player
                                          ? Zel::Playground::player->GetTransform().Position().z
                                          : -1)
                                  << " track " << Zel::Road::distance;
  EXPECT_GE(result->rank, 1);
  EXPECT_LE(result->rank, 4);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

// A runner cannot press in an ignore-input zone: on rising ground a slow one would stop in it and
// stay there for good. Every section's zones lie on ground that falls all the way through them.
TEST_F(PieceContent, IgnoreInputZonesLieOnFallingGround) {
  int zones = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(ZEL_SOURCE_DIR "/assets/Game/Roads")) {
    const std::string file = entry.path().filename().string();
    const std::string suffix = ".prefab.json";
    // The length test comes first: sizes are unsigned, and a shorter name would make the
    // subtraction wrap. Road_52_1_6.prefab.json has 23 characters and the suffix 12, so the
    // compare starts at 11 and the path becomes Game/Roads/Road_52_1_6.
    if (file.size() <= suffix.size() ||
        file.compare(file.size() - suffix.size(), suffix.size(), suffix) != 0)
      continue;
    const std::string path = "Game/Roads/" + file.substr(0, file.size() - suffix.size());
    auto prefab = AssetStore::Load<Prefab>(path);
    ASSERT_TRUE(prefab) << path;
    SceneObject* o = prefab->Instantiate();
    Frames(1);
    for (auto* zone : o->GetComponentsInChildren<Zel::IgnoreInput>(true)) {
      ++zones;
      const glm::vec3 at = zone->GetTransform().Position();
      float last = 1e9f;
      // Six samples from -2.5 to 2.5 around the zone's centre, each strictly lower than the one
      // before, so level ground fails too. `last` starts at 1e9 to let the first sample through.
      for (float dz = -2.5f; dz <= 2.5f; dz += 1.0f) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({0, at.y + 20, at.z + dz}, {0, -1, 0}, hit, 60,
                                     Zel::PhysicsLayer::FloorMask()))
            << path << " z " << at.z + dz;
        EXPECT_LT(hit.point.y, last) << path << ": the ground rises at z " << at.z + dz;
        last = hit.point.y;
      }
    }
    World::Get().DestroyNow(o);
  }
  EXPECT_GE(zones, 8);
}

// Runners reach a pipe in the air, some tens of metres up: the real pipe catches them well above
// its mouth and fast.
TEST_F(PieceContent, WaterPipeCatchesRunnersArrivingInTheAir) {
  for (auto [height, speed] :
       {std::pair{0.5f, 12.0f}, {4.0f, 30.0f}, {8.0f, 45.0f}, {30.0f, 50.0f}, {60.0f, 40.0f}}) {
    auto prefab = AssetStore::Load<Prefab>("Game/Prefabs/Pieces/WaterPipe_Straight");
    ASSERT_TRUE(prefab);
    SceneObject* o = prefab->Instantiate();
    auto* pipe = o->GetComponentInChildren<Zel::WaterPipe>(true);
    SceneObject* r = Zel::Factory::Players::Create(0, nullptr, 0, false);
    Zel::Player* p = r->GetComponent<Zel::Player>();
    r->GetTransform().SetPosition({0, height, -6});
    Frames(1);
    p->PointerIsDown();
    p->PointerIsUp();
    bool caught = false;
    for (int f = 0; f < 30 && !caught; ++f) {
      // The velocity is rewritten each frame until the pipe takes over, which also cancels the
      // fall, so the runner arrives at about its starting height. At 60 frames a second the 30
      // frames are half a second: speed 12 covers 6 m, from z = -6 to 0, and speed 50 covers 25 m.
      if (!pipe->inAction) p->rigid->SetVelocity({0, 0, speed});
      Frames(1);
      caught = pipe->inAction && pipe->enteredPlayer.Get() == p;
    }
    EXPECT_TRUE(caught) << "height " << height << " speed " << speed;
    // The runner goes before the pipe: once caught it is parented inside the pipe, and destroying
    // the pipe first could take it along and leave `r` dangling.
    World::Get().DestroyNow(r);
    World::Get().DestroyNow(o);
  }
}

}  // namespace PiecesTest
