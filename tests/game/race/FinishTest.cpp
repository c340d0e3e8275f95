/*
 * Checks how a race ends: ranking, score zones, keys and gems, the chaining of track sections, and
 * runners arriving on the end sections. The smaller tests call trigger handlers directly, so no
 * physical contact is needed, while the later ones throw runners at real end sections and step
 * frames. Results are mostly read from the shared state in PlayInfo, Playground and Road, so a
 * test sets or clears the parts it depends on first.
 */
#include "RaceFixture.h"
#include "game/race/LevelEndEntery.h"
#include "game/race/Pickups.h"
#include "game/race/PhysicsLayer.h"
#include "game/race/PlayerHUD.h"
#include "game/race/RaceFeedback.h"

namespace RaceTest {

using Zel::Player;
using Zel::PlayInfo;

// A playground with the player's runner and one bot on a flat floor, ranked by the real routine.
class Finish : public RaceFixture {
 protected:
  void SetUp() override {
    RaceFixture::SetUp();
    Floor(0, 0, {20, 1, 400});
    root = Zel::Playground::Instance()->GetSceneObject();
    you = Zel::Factory::Players::Create(0, root, 0, false)->GetComponent<Player>();
    bot = Zel::Factory::Players::Create(1, root, 1, true)->GetComponent<Player>();
    // The runners are made directly by the factory here, so the test enters them in the playground
    // itself before any frame runs.
    Zel::Playground::players = {you, bot};
    Zel::Playground::player = you;
    Zel::RaceFeedback::vibrationCount = 0;
    Frames(3);
  }
  // Moves a runner along the track only; its x and height stay, so it keeps to its own line and
  // stays on the floor.
  void Place(Player* p, float z) {
    glm::vec3 at = p->GetTransform().Position();
    p->GetTransform().SetPosition({at.x, at.y, z});
  }
  Zel::LevelEndScore* Zone(int score, bool jackPot) {
    SceneObject* o = SceneObject::Create("Zone", root);
    auto* zone = o->AddComponent<Zel::LevelEndScore>();
    zone->score = score;
    zone->jackPot = jackPot;
    return zone;
  }
  int Keys() { return static_cast<int>(root->GetComponentsInChildren<Zel::Key>().size()); }

  SceneObject* root = nullptr;
  Player* you = nullptr;
  Player* bot = nullptr;
};

TEST_F(Finish, RankingFollowsDistanceUntilThePlayerCrossesTheLine) {
  Place(you, 5);
  Place(bot, 0);
  Frames(3);
  EXPECT_EQ(PlayInfo::stats.rank, 1);
  EXPECT_EQ(you->playerUI->rank->text, "1");
  EXPECT_EQ(bot->playerUI->rankPerfix->text, "nd");
  // Crossing the line fixes the player's rank. The bot is then moved to z 30, far ahead of the
  // player left near 5, and the order shown must still be 1 and 2.
  you->LevelEndEnteryCollided();
  Frames(2);
  Place(bot, 30);
  Frames(5);
  EXPECT_EQ(PlayInfo::stats.rank, 1);
  EXPECT_EQ(bot->playerUI->rank->text, "2");
}

TEST_F(Finish, RanksOfFiveOrMoreAreNotShown) {
  Zel::PlayerHUD* hud = you->playerUI.Get();
  hud->SetRank(3);
  // The shown text stays at the earlier 3 and rd, yet lastRank still takes the 5.
  hud->SetRank(5);
  EXPECT_EQ(hud->rank->text, "3");
  EXPECT_EQ(hud->rankPerfix->text, "rd");
  EXPECT_EQ(hud->lastRank, 5);
}

TEST_F(Finish, FirstZoneCountsAndAWinnerGetsTheKey) {
  // The rank has to be in place before the zone is entered, because the zone's handler uses it to
  // decide about the key.
  PlayInfo::stats.rank = 1;
  auto* first = Zone(30, false);
  auto* second = Zone(100, false);
  first->OnTriggerEnter(you->coll.Get());
  EXPECT_EQ(PlayInfo::stats.grabGemsEndLevel, 30);
  EXPECT_EQ(you->State, Player::StateMode::Finished);
  // The runner is already Finished, so this zone's 100 neither replaces the 30 nor is added to it.
  second->OnTriggerEnter(you->coll.Get());
  EXPECT_EQ(PlayInfo::stats.grabGemsEndLevel, 30);
  EXPECT_EQ(Keys(), 1);
  // The key counts in the total at once but as grabbed only later, within the 4.2 seconds run
  // below.
  EXPECT_EQ(PlayInfo::stats.totalKeys, 1);
  EXPECT_EQ(PlayInfo::stats.grabbedKeys, 0);
  Seconds(4.2);
  EXPECT_EQ(PlayInfo::stats.grabbedKeys, 1);
}

TEST_F(Finish, SecondPlaceInTheJackpotGetsScoreAndVibrationButNoKey) {
  PlayInfo::stats.rank = 2;
  Zone(500, true)->OnTriggerEnter(you->coll.Get());
  EXPECT_EQ(PlayInfo::stats.grabGemsEndLevel, 500);
  EXPECT_EQ(Zel::RaceFeedback::vibrationCount, 1);
  EXPECT_EQ(Keys(), 0);
}

TEST_F(Finish, BotsFinishWithoutScoringAndTakeGemsAway) {
  // A bot goes through the same handler and ends in the same state, but the score belongs to the
  // player and stays 0.
  Zone(40, false)->OnTriggerEnter(bot->coll.Get());
  EXPECT_EQ(bot->State, Player::StateMode::Finished);
  EXPECT_EQ(PlayInfo::stats.grabGemsEndLevel, 0);

  SceneObject* g = SceneObject::Create("Gem", root);
  auto* gem = g->AddComponent<Zel::Gem>();
  Frames(1);
  EXPECT_EQ(PlayInfo::stats.totalGems, 1);
  gem->OnTriggerEnter(bot->coll.Get());
  EXPECT_FALSE(g->ActiveSelf());
  // The bot's touch made the gem inactive, so a later touch by the player must not count it.
  gem->OnTriggerEnter(you->coll.Get());
  EXPECT_EQ(PlayInfo::stats.grabbedGems, 0);
}

TEST_F(Finish, PlayerGemsCountAndRewardExists) {
  for (int i = 0; i < 7; ++i) {
    SceneObject* g = SceneObject::Create("Gem", root);
    g->AddComponent<Zel::Gem>()->OnTriggerEnter(you->coll.Get());
  }
  EXPECT_EQ(PlayInfo::stats.grabbedGems, 7);
  EXPECT_EQ(PlayInfo::stats.TotalGems(), 7);
  PlayInfo::reward = {0, 0};
  EXPECT_FALSE(PlayInfo::reward.Exist());
  // One of the two amounts being above zero is enough for a reward to exist.
  PlayInfo::reward = {0, 1};
  EXPECT_TRUE(PlayInfo::reward.Exist());
}

TEST_F(Finish, SectionsChainEndToEnd) {
  // The path is shared by all sections, so it is emptied first; otherwise the sizes checked below
  // would include sections made earlier.
  Zel::Road::path.clear();
  auto* a = Zel::Factory::Roads::CreateStart(root);
  auto* b = Zel::Factory::Roads::CreateByIndex(root, 4);
  ASSERT_TRUE(a && b);
  glm::vec3 aEnd = a->GetComponent<Zel::Road>()->end->GetTransform().Position();
  // A new section starts exactly where the previous one ends, and the shared distance follows the
  // z of the newest end.
  EXPECT_NEAR(glm::distance(b->GetTransform().Position(), aEnd), 0, 1e-4);
  glm::vec3 bEnd = b->GetComponent<Zel::Road>()->end->GetTransform().Position();
  EXPECT_FLOAT_EQ(Zel::Road::distance, bEnd.z);
  EXPECT_EQ(Zel::Road::path.size(), 2u);
  // Destroying a section also takes it off the path, leaving just the start section.
  World::Get().DestroyNow(b);
  EXPECT_EQ(Zel::Road::path.size(), 1u);
}

TEST_F(Finish, RunnersStandOnTheirLines) {
  Player* p = Zel::Factory::Players::Create(5, root, 2, true)->GetComponent<Player>();
  EXPECT_FLOAT_EQ(p->GetTransform().Position().x, -0.75f);
  EXPECT_FLOAT_EQ(p->GetTransform().Position().z, 1.2f);
  EXPECT_TRUE(p->IsBot());
  // The factory itself throws for an unknown hero. The fallback to the default hero belongs to
  // Playground::ResetPlayer, which a later test covers.
  EXPECT_THROW(Zel::Factory::Players::Create(99, root, 0, false), std::runtime_error);
}

// Runners reach the finish airborne and fast: the real end sections' line catches them all.
TEST_F(Finish, AirborneRunnersCrossTheRealFinishLine) {
  struct Case {
    bool jackPot;
    float height, speed;
  };
  for (Case c :
       {Case{false, 1.5f, 10}, Case{false, 12, 30}, Case{true, 40, 53}, Case{false, 64, 45}}) {
    // With an empty path the end section has no earlier one to follow, so the fixed positions used
    // here fit in every round.
    Zel::Road::path.clear();
    SceneObject* end = Zel::Factory::Roads::CreateEnd(root, c.jackPot);
    ASSERT_TRUE(end);
    Player* p = Zel::Factory::Players::Create(0, root, 0, false)->GetComponent<Player>();
    p->GetTransform().SetPosition({0, c.height, -3});
    Frames(1);
    p->PointerIsDown();
    p->PointerIsUp();
    // Set after the press and release, so that nothing they do to the velocity changes the speed
    // of the case.
    p->rigid->SetVelocity({0, 0, c.speed});
    // The slowest case has the least room: 10 units a second for 40 frames is about 6.7 units,
    // from z -3 to roughly 3.7, and the line must lie within that.
    Frames(40);
    EXPECT_TRUE(p->LevelEndEntered) << "height " << c.height << " speed " << c.speed;
    // Both go before the next case, so that no runner meets the section or the runner of an
    // earlier round.
    World::Get().DestroyNow(p->GetSceneObject());
    World::Get().DestroyNow(end);
  }
}

// Runners come down on the end section from high up and fast: none passes through its floor.
TEST_F(RaceFixture, FastFallingRunnersStayOnTheEndSectionsFloor) {
  SceneObject* root = Zel::Playground::Instance()->GetSceneObject();
  struct Case {
    bool jackPot;
    float z, height, down, forward;
  };
  // The steepest fall, 70 units a second, covers about 1.2 units in a sixtieth of a second, enough
  // to skip a thin floor between two steps.
  for (Case c : {Case{false, 10, 5, 39, 46}, Case{true, 40, 12, 55, 60},
                 Case{false, 60, 20, 70, 20}, Case{true, 130, 6, 45, 30}}) {
    Zel::Road::path.clear();
    SceneObject* end = Zel::Factory::Roads::CreateEnd(root, c.jackPot);
    ASSERT_TRUE(end);
    Player* p = Zel::Factory::Players::Create(0, root, 0, false)->GetComponent<Player>();
    // The height of a case is measured from the floor at its own z, so the floor is looked up with
    // a ray from y 50 first.
    Engine::RaycastHit floor;
    ASSERT_TRUE(Engine::Physics::Raycast({0, 50, c.z}, {0, -1, 0}, floor, 200,
                                         Zel::PhysicsLayer::FloorMask()));
    p->GetTransform().SetPosition({0, floor.point.y + c.height, c.z});
    Frames(1);
    p->PointerIsDown();
    p->PointerIsUp();
    p->rigid->SetVelocity({0, -c.down, c.forward});
    Frames(60);
    // Still over the floor, not under it: the floor seen from high above is below the runner.
    const glm::vec3 at = p->GetTransform().Position();
    // The ray starts 100 above the runner, not at it. From below the floor, a ray cast down from
    // the runner would miss the floor it had passed through.
    Engine::RaycastHit top;
    ASSERT_TRUE(Engine::Physics::Raycast({at.x, at.y + 100, at.z}, {0, -1, 0}, top, 300,
                                         Zel::PhysicsLayer::FloorMask()));
    EXPECT_GT(at.y, top.point.y - 0.3f)
        << "z " << c.z << " height " << c.height << ": under the floor at " << at.z << ", " << at.y;
    World::Get().DestroyNow(p->GetSceneObject());
    World::Get().DestroyNow(end);
  }
}

// A player's hero that the content lacks: the race still starts, with the default hero.
TEST_F(RaceFixture, UnknownPlayerHeroRacesAsTheDefaultHero) {
  PlayInfo::heroId = 99;
  Zel::Playground::ResetPlayer();
  ASSERT_EQ(Zel::Playground::players.size(), 4u);
  Player* you = Zel::Playground::player.Get();
  ASSERT_TRUE(you);
  EXPECT_FALSE(you->IsBot());
  EXPECT_EQ(you->GetSceneObject()->Name(),
            "Player_" + std::to_string(Zel::Config::ProfilePreset().heroId));
  // Exactly one of the four is not a bot, so the fallback neither drops the player nor adds a
  // second one.
  EXPECT_EQ(Zel::Playground::players.size() - 1,
            static_cast<size_t>(std::count_if(Zel::Playground::players.begin(),
                                              Zel::Playground::players.end(),
                                              [](const auto& p) { return p->IsBot(); })));
  // The fallback is not silent: the first error recorded must name the missing hero's id.
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors.front().find("99"), std::string::npos) << errors.front();
}

// The end field pays by how a runner arrives: the faster, the further out it lands, and even a
// very fast runner does not reach the last zone.
TEST_F(RaceFixture, EndZoneReachedGrowsWithArrivalSpeed) {
  SceneObject* root = Zel::Playground::Instance()->GetSceneObject();
  std::vector<int> paid;
  // The speeds must rise, since each payment is compared with the one before it. At 25 units a
  // second the 111 units from z 1 to 112 take about 267 frames; at 10, the 600 frame limit ends
  // the run-in first, near z 101.
  for (float speed : {10.0f, 25.0f, 40.0f}) {
    Zel::Road::path.clear();
    SceneObject* end = Zel::Factory::Roads::CreateEnd(root, false);
    Player* p = Zel::Factory::Players::Create(0, root, 0, false)->GetComponent<Player>();
    Zel::Playground::player = p;
    // Cleared each round, so that the amount read at the end comes from this runner alone.
    PlayInfo::stats.grabGemsEndLevel = 0;
    p->GetTransform().SetPosition({0, 1.2f, 1});
    Frames(1);
    p->PointerIsDown();
    p->PointerIsUp();
    // Held at the speed along the run-in, as a runner coming down the track would be.
    for (int f = 0; f < 600 && p->GetTransform().Position().z < 112; ++f) {
      glm::vec3 v = p->CurrentVelocity();
      // The vertical speed is passed through, so gravity and the floor still act on the runner
      // while its forward speed is held.
      p->rigid->SetVelocity({0, v.y, speed});
      Frames(1);
    }
    // From here the runner is left to itself, with eight seconds to fly, land and be paid by a
    // zone.
    Seconds(8);
    EXPECT_EQ(p->State, Player::StateMode::Finished) << "speed " << speed;
    paid.push_back(PlayInfo::stats.grabGemsEndLevel);
    World::Get().DestroyNow(p->GetSceneObject());
    World::Get().DestroyNow(end);
  }
  for (size_t i = 1; i < paid.size(); ++i) EXPECT_GT(paid[i], paid[i - 1]) << paid[i - 1];
  EXPECT_GT(paid.front(), 0);
  EXPECT_LT(paid.back(), 100);
}

}  // namespace RaceTest
