/*
 * Checks how levels choose their roads, using a small resource index instead of the game's own.
 * Road and Level add entries to that index, Curves fixes the difficulty settings, and the tests
 * then ask the factories or SelectRoads for the outcome. The index, the asset folders, the config
 * and the factory caches are shared by the whole process, so SetUp replaces them and TearDown must
 * put them back.
 */
#include <filesystem>
#include <fstream>

#include "RaceFixture.h"
#include "engine/assets/AssetStore.h"
#include "game/race/LevelCreator.h"

namespace RaceTest {

namespace fs = std::filesystem;

// A resource index of our own making, with level records written to a scratch asset folder.
class ContentIndex : public RaceFixture {
 protected:
  void SetUp() override {
    RaceFixture::SetUp();
    // Taken before Instance() fills the pointer, so TearDown restores exactly what was there, even
    // if that was null.
    saved_ = Lumora::ResourceEx::instance;
    Lumora::ResourceEx::Instance();
    // Works on a copy, so clearing the file list leaves the shared index whole.
    index_ = std::make_shared<Lumora::ResourceEx>(*Lumora::ResourceEx::instance);
    index_->files.clear();
    Lumora::ResourceEx::instance = index_;
    // The process id keeps test runs that go on side by side out of each other's folder.
    dir_ = fs::temp_directory_path() / ("zel-race-index-" + std::to_string(::getpid()));
    fs::create_directories(dir_ / "Game" / "Levels");
    AssetStore::AddSearchRoot(dir_);
    Zel::Config::Unload();
  }
  void TearDown() override {
    AssetStore::RemoveSearchRoot(dir_);
    AssetStore::Clear();
    fs::remove_all(dir_);
    Lumora::ResourceEx::instance = saved_;
    // Files cached from the scratch index would otherwise be served to later tests.
    Zel::Factory::ClearCaches();
    Zel::Config::Unload();
    RaceFixture::TearDown();
  }
  void Road(int id, int difficulty, int least) {
    std::string name = "Road_" + std::to_string(id) + "_" + std::to_string(difficulty) + "_" +
                       std::to_string(least);
    index_->files.push_back(
        {"Game/Roads/" + name, "Game/Roads/", name, {"Road"}, {id, difficulty, least}});
  }
  void Level(int id, const std::string& json) {
    std::string name = "Level_" + std::to_string(id);
    // The temporary stream closes at the end of the statement, so the record is fully written
    // before anything reads it.
    std::ofstream(dir_ / "Game" / "Levels" / (name + ".json")) << json;
    index_->files.push_back({"Game/Levels/" + name, "Game/Levels/", name, {"Level"}, {id}});
  }
  // A single key with flat tangents, so the curve gives v wherever it is read.
  static Zel::Model::Curve Constant(float v) {
    Zel::Model::Curve c;
    c.keys.push_back({0, v, 0, 0});
    return c;
  }
  void Curves(float all, float each, float length) {
    auto& d = Zel::Config::Difficulty();
    d.numberOfLevels = 10;
    d.curveAllLevels = Constant(all);
    d.curveEachLevel = Constant(each);
    d.levelLength = Constant(length);
  }

  std::shared_ptr<Lumora::ResourceEx> saved_, index_;
  fs::path dir_;
};

TEST_F(ContentIndex, DifficultyPoolsHoldEveryEasierRoadAndRespectTheLeastLevel) {
  Road(0, 1, 0);
  Road(1, 2, 0);
  Road(2, 3, 0);
  Road(3, 0, 0);
  Road(4, 1, 12);
  // This name carries no least level, and the road appears in none of the pools below, although
  // its difficulty of 1 would fit.
  index_->files.push_back({"Game/Roads/Road_5_1", "Game/Roads/", "Road_5_1", {"Road"}, {5, 1}});
  auto ids = [](const std::vector<Zel::Factory::File>& files) {
    std::vector<int> out;
    for (auto& f : files) out.push_back(f.Id());
    return out;
  };
  EXPECT_EQ(ids(Zel::Factory::Roads::GetAllByDifficultyAndLevel(2, 0)),
            (std::vector<int>{0, 1, 3}));
  EXPECT_EQ(ids(Zel::Factory::Roads::GetAllByDifficultyAndLevel(1, 11)), (std::vector<int>{0, 3}));
  EXPECT_EQ(ids(Zel::Factory::Roads::GetAllByDifficultyAndLevel(1, 12)),
            (std::vector<int>{0, 3, 4}));
  EXPECT_EQ(Zel::Factory::Roads::GetByDifficultyAndLevel(4, 2, 0).Id(), 1);  // 4 mod 3
}

TEST_F(ContentIndex, MaxDifficultyRoundsHalvesToEven) {
  Road(0, 1, 0);
  Road(1, 2, 0);
  Road(2, 3, 0);
  struct Case {
    float all;
    bool hardOffered;  // a difficulty-3 road may appear
  };
  // 2 * 0.5 + 1 = 2; 2 * 0.75 + 1 = 2.5 -> 2; 2 * 1 + 1 = 3.
  for (Case c : {Case{0.5f, false}, Case{0.75f, false}, Case{1.0f, true}}) {
    Curves(c.all, 1.0f, 30);
    auto roads = Zel::LevelCreator::SelectRoads(7);
    ASSERT_EQ(roads.size(), 30u);
    bool hard = std::count(roads.begin(), roads.end(), 2) > 0;
    EXPECT_EQ(hard, c.hardOffered) << "curve " << c.all;
    EXPECT_GT(std::count(roads.begin(), roads.end(), 1), 0) << "curve " << c.all;
  }
}

TEST_F(ContentIndex, SameLevelSameRoadsAndAnEmptyPoolIsAnError) {
  Road(0, 1, 0);
  Road(1, 1, 0);
  Road(2, 2, 0);
  Road(3, 2, 0);
  Curves(0.5f, 0.6f, 8);
  auto a = Zel::LevelCreator::SelectRoads(5);
  auto b = Zel::LevelCreator::SelectRoads(5);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a.size(), 8u);
  Curves(0.5f, 0.6f, 8);
  index_->files.clear();
  // Level 5 is below the least level 9, so the pool is empty and there is nothing to pick from.
  Road(0, 1, 9);  // not yet offered at level 5
  EXPECT_THROW(Zel::LevelCreator::SelectRoads(5), std::runtime_error);
}

TEST_F(ContentIndex, HandMadeLevelsArePositionalAndAnEmptyOneIsGenerated) {
  // Ids run 0, 2, ... 18 while the roads run 100 to 109, so a result tells whether the id or the
  // position was used.
  for (int i = 0; i < 10; ++i) Level(i * 2, "{\"roads\": [" + std::to_string(100 + i) + "]}");
  // Levels.Get reads the position (13 mod 10 = 3), not the id.
  EXPECT_EQ(Zel::Factory::Levels::Get(13).roads, (std::vector<int>{103}));
  EXPECT_TRUE(Zel::Factory::Levels::Exist(4));
  EXPECT_FALSE(Zel::Factory::Levels::Exist(5));
  // The record with id 4 exists, so level 4 plays the record at position 4 (id 8).
  EXPECT_EQ(Zel::LevelCreator::SelectRoads(4), (std::vector<int>{104}));

  index_->files.clear();
  Zel::Factory::ClearCaches();
  // The record exists but lists no roads, so the level is generated: four picks from a pool that
  // holds only road 0.
  Level(3, "{\"roads\": []}");
  Road(0, 1, 0);
  Curves(0.5f, 0.5f, 4);
  EXPECT_EQ(Zel::LevelCreator::SelectRoads(3), (std::vector<int>{0, 0, 0, 0}));
}

TEST_F(ContentIndex, IndexedListReadsFromPositionOne) {
  Zel::LevelCreator::IndexedList list{{7, 8, 9}};
  // Next moves on before it reads, and wraps at the end. With one entry the step from 0 wraps
  // straight back to it, and an empty list throws.
  EXPECT_EQ(list.Next(), 8);
  EXPECT_EQ(list.Next(), 9);
  EXPECT_EQ(list.Next(), 7);
  Zel::LevelCreator::IndexedList single{{4}};
  EXPECT_EQ(single.Next(), 4);
  Zel::LevelCreator::IndexedList empty;
  EXPECT_THROW(empty.Next(), std::runtime_error);
}

// A level's road id lays the file that bears it, whatever the number of road files; an id no
// file bears still lays the file at its position.
TEST_F(ContentIndex, RoadIdsLayTheirOwnSections) {
  Road(0, 1, 0);
  Road(1, 1, 0);
  Road(52, 1, 6);
  Road(53, 2, 7);
  Zel::Factory::ClearCaches();
  SceneObject* root = Zel::Playground::Instance()->GetSceneObject();
  // With four files, 52 by position would be 52 mod 4 = 0, Road_0, so a matching id has to win
  // over the position. No file bears 6, and 6 mod 4 = 2 leads to Road_52.
  for (auto [id, name] :
       {std::pair{52, "Road_52"}, {53, "Road_53"}, {1, "Road_1"}, {6, "Road_52"}}) {
    SceneObject* section = Zel::Factory::Roads::CreateByIndex(root, id);
    ASSERT_TRUE(section) << id;
    EXPECT_EQ(section->Name(), name) << "road id " << id;
  }
}

}  // namespace RaceTest
