/*
 * Checks how resource records are looked up by folder and id, and how assets are loaded through
 * them. The fixture installs small hand-made indexes in the static instances of ResourceEx and
 * ResourceFiles, so the expected lists depend on the records here and not on the real assets. The
 * last test stands outside the fixture: it drops the instance and works on the generated index
 * instead. Since the instances and the asset root are shared, every test has to put them back.
 */
#include <gtest/gtest.h>
#include <fstream>

#include "engine/assets/AssetStore.h"
#include "engine/assets/AudioClip.h"
#include "engine/assets/TextAsset.h"
#include "frame/ResourceEx.h"
#include "tests/frame/FrameTestSupport.h"

using namespace Lumora;

namespace {
// Splits the path after its last slash: "Game/Roads/Road_3" gives the folder "Game/Roads/", slash
// kept, and the name "Road_3". With no slash, rfind returns npos and npos + 1 wraps to 0, so the
// folder is empty and the name is the whole path.
ResourceEx::File F(std::string path, std::vector<int> ids) {
  ResourceEx::File f;
  f.path = path;
  size_t slash = path.rfind('/');
  f.dire = path.substr(0, slash + 1);
  f.name = path.substr(slash + 1);
  f.ids = std::move(ids);
  return f;
}
std::vector<std::string> Paths(const std::vector<ResourceEx::File>& files) {
  std::vector<std::string> out;
  for (auto& f : files) out.push_back(f.path);
  return out;
}

class ResourceExTest : public FrameTest::Fixture {
 protected:
  void SetUp() override {
    FrameTest::Fixture::SetUp();
    auto index = std::make_shared<ResourceEx>();
    // Listed out of id order on purpose, with a subfolder, a folder in lower case and two records
    // whose first id is 2, so that sorting, case and ties all show.
    index->files = {F("Game/Roads/Road_3", {3, 1}),
                    F("Game/Roads/Road_1", {1, 2}),
                    F("Game/Roads/Static/Start_0", {0}),
                    F("game/roads/Lower_5", {5}),
                    F("Game/Roads/Road_2", {2}),
                    F("Game/Roads/Twin_2", {2, 9}),
                    F("Musics/Music_1", {1})};
    ResourceEx::instance = index;
    auto all = std::make_shared<ResourceFiles>();
    ResourceFiles::File plain;
    plain.path = "Game/Roads/Readme";
    plain.dire = "Game/Roads/";
    all->files = {plain};
    ResourceFiles::instance = all;
  }
  void TearDown() override {
    // The instances are static and would otherwise carry these records into the next test.
    ResourceEx::instance.reset();
    ResourceFiles::instance.reset();
    FrameTest::Fixture::TearDown();
  }
};
}  // namespace

TEST_F(ResourceExTest, ListsByFolderInIdOrder) {
  // Order goes by the first id: Road_3 holds {3, 1} and comes last. Road_2 and Twin_2 tie on 2 and
  // keep their listed order.
  std::vector<std::string> flat{"Game/Roads/Road_1", "Game/Roads/Road_2", "Game/Roads/Twin_2",
                                "Game/Roads/Road_3"};
  EXPECT_EQ(Paths(ResourceEx::LoadAll("Game/Roads/", false)), flat);
  // The closing slash of the folder is optional.
  EXPECT_EQ(Paths(ResourceEx::LoadAll("Game/Roads", false)), flat);
  // Subfolders: prefix test without regard to case.
  auto deep = Paths(ResourceEx::LoadAll("GAME/roads", true));
  // Every record but the one under Musics matches; id 0 from the subfolder leads and id 5 from the
  // lower-case folder ends the list.
  EXPECT_EQ(deep.size(), 6u);
  EXPECT_EQ(deep.front(), "Game/Roads/Static/Start_0");
  EXPECT_EQ(deep.back(), "game/roads/Lower_5");
  // Without subfolders case matters.
  EXPECT_TRUE(ResourceEx::LoadAll("game/Roads/", false).empty());
  // The filter drops Road_2, the only record of this folder with a single id, and leaves the order
  // as it was.
  EXPECT_EQ(
      Paths(ResourceEx::LoadAll("Game/Roads", false,
                                [](const ResourceEx::File& f) { return f.ids.size() > 1; })),
      (std::vector<std::string>{"Game/Roads/Road_1", "Game/Roads/Twin_2", "Game/Roads/Road_3"}));
  EXPECT_TRUE(ResourceEx::LoadAll("Nothing", true).empty());
}

TEST_F(ResourceExTest, FolderTestRules) {
  // The first argument is the folder of a record, the second the folder asked for, the third
  // whether subfolders count. An empty folder matches nothing, and one shorter than the folder
  // asked for cannot lie in it.
  EXPECT_FALSE(ResourceEx::IsSimilarPath("", "Game/", true));
  EXPECT_TRUE(ResourceEx::IsSimilarPath("game/roads/", "Game/", true));
  EXPECT_FALSE(ResourceEx::IsSimilarPath("game/roads/", "Game/", false));
  EXPECT_FALSE(ResourceEx::IsSimilarPath("Ga/", "Game/", true));
}

TEST_F(ResourceExTest, ByIdTakesTheFirstListedInExactlyThatFolder) {
  ASSERT_NE(ResourceEx::FindById("Game/Roads", 2), nullptr);
  // Road_1 stands earlier and holds 2 as its second id, yet is passed over: only the first id
  // counts. Twin_2 also has 2 first but is listed later.
  EXPECT_EQ(ResourceEx::FindById("Game/Roads", 2)->path, "Game/Roads/Road_2");
  // The record with id 0 lies in Game/Roads/Static/, and a search by id does not go down into
  // subfolders.
  EXPECT_EQ(ResourceEx::FindById("Game/", 0), nullptr);
  EXPECT_EQ(ResourceEx::FindById("Game/Roads", 42), nullptr);
}

TEST_F(ResourceExTest, LoadingSkipsRecordsWhoseAssetIsMissing) {
  auto assets = dataDir / "assets";
  std::filesystem::create_directories(assets / "Musics");
  std::ofstream(assets / "Musics" / "Music_1.txt") << "la";
  Engine::AssetStore::SetRoot(assets);
  auto texts = ResourceEx::LoadAll<Engine::TextAsset>("Game/Roads", true);
  // Six records match the folder but none has a file, so the list is empty rather than filled with
  // nulls.
  EXPECT_TRUE(texts.empty());
  auto music = ResourceEx::LoadAll<Engine::TextAsset>("Musics", false);
  ASSERT_EQ(music.size(), 1u);
  EXPECT_EQ(music[0]->text, "la");
  EXPECT_NE(ResourceEx::Load<Engine::TextAsset>("Musics/", 1), nullptr);
  // Here the record itself is missing, which gives null just as a missing asset does.
  EXPECT_EQ(ResourceEx::Load<Engine::TextAsset>("Musics/", 2), nullptr);
  Engine::AssetStore::SetRoot({});
}

TEST_F(ResourceExTest, ResourceFilesFindsWithoutIds) {
  auto found = ResourceFiles::Find("Game/Roads", false);
  ASSERT_TRUE(found);
  // These records carry no ids, and -1 stands for that.
  EXPECT_EQ(found->Id(), -1);
  EXPECT_EQ(ResourceFiles::FindAll("Game", true).size(), 1u);
  EXPECT_FALSE(ResourceFiles::Find("Game", false));
}

// The index the build wrote over assets/: the music loops are found in id order.
TEST(ResourceIndexBuildTest, GeneratedIndexListsTheMusicLoops) {
  Engine::AssetStore::SetRoot(std::string(ZEL_SOURCE_DIR) + "/assets");
  // Dropping the instance makes the next lookup load the index under the root just set.
  ResourceEx::instance.reset();
  auto tracks = ResourceEx::LoadAll("Musics", false);
  ASSERT_EQ(tracks.size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(tracks[static_cast<size_t>(i)].Id(), i);
  EXPECT_EQ(tracks[0].path, "Musics/Music_0_Main");
  EXPECT_NE(ResourceEx::Load<Engine::AudioClip>("Musics", 1), nullptr);
  ResourceEx::instance.reset();
  Engine::AssetStore::SetRoot({});
}
