/*
 * Checks how asset file names become index records: a name is split into tags and numeric ids, a
 * folder tree is scanned into entries, and the entries are written as JSON with or without those
 * that lack ids. The scan test builds a throwaway tree on disk and feeds one list of entries to
 * both JSON forms.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tools/resource-index/ResourceIndexer.h"

using namespace ResourceIndex;
namespace fs = std::filesystem;

TEST(ResourceIndexerTest, NamingRuleTakesDigitWordsAsIds) {
  struct Case {
    const char* name;
    std::vector<std::string> tags;
    std::vector<int> ids;
  };
  // The eleven-digit number does not fit an int, so it is expected among the tags; ids keep the
  // order of the name, 7 before 3.
  for (const Case& c :
       {Case{"Road_12_3_5", {"Road"}, {12, 3, 5}}, Case{"Music_2-Calm", {"Music", "Calm"}, {2}},
        Case{"Theme2", {"Theme2"}, {}}, Case{"007 Item 03", {"Item"}, {7, 3}},
        Case{"Big_99999999999", {"Big", "99999999999"}, {}}, Case{"", {}, {}}}) {
    std::vector<std::string> tags;
    std::vector<int> ids;
    SplitName(c.name, tags, ids);
    EXPECT_EQ(tags, c.tags) << c.name;
    EXPECT_EQ(ids, c.ids) << c.name;
  }
}

TEST(ResourceIndexerTest, ScanGivesOneRecordPerAssetPathAndSkipsConfigs) {
  // The process id keeps parallel runs out of each other's tree.
  fs::path root = fs::temp_directory_path() / ("zel-index-" + std::to_string(::getpid()));
  fs::remove_all(root);
  for (const char* f : {"Game/Roads/Road_3_1.prefab.json", "Game/Heroes/Hero_1.png",
                        "Game/Heroes/Hero_1.prefab.json", "Configs/ResourceEx.json",
                        "Musics/.hidden_1.ogg", "Musics/Music_1.ogg", "Readme.md"}) {
    fs::create_directories((root / f).parent_path());
    std::ofstream(root / f) << "x";
  }
  auto entries = Scan(root);
  std::vector<std::string> paths;
  for (auto& e : entries) paths.push_back(e.path);
  // Hero_1.png and Hero_1.prefab.json share one record, since the path drops the whole extension.
  EXPECT_EQ(paths, (std::vector<std::string>{"Game/Heroes/Hero_1", "Game/Roads/Road_3_1",
                                             "Musics/Music_1", "Readme"}));
  EXPECT_EQ(entries[1].dire, "Game/Roads/");
  EXPECT_EQ(entries[1].name, "Road_3_1");
  EXPECT_EQ(entries[1].ids, (std::vector<int>{3, 1}));
  EXPECT_EQ(entries[3].dire, "");

  // Readme has no id, so it is the record left out here.
  auto withIds = ToJson(entries, true);
  EXPECT_EQ(withIds["files"].size(), 3u);
  EXPECT_TRUE(withIds["justFilesWithId"].get<bool>());
  EXPECT_EQ(ToJson(entries, false)["files"].size(), 4u);
  fs::remove_all(root);
}
