/*
 * Follows the cross-promotion list and its settings from download to storage to selection. Boot
 * runs the loader with the list's hook registered, after which the downloaded text either replaces
 * the stored list or is ignored, and remote settings are applied on top. Fresh is then used to act
 * as the next start, so that a check sees what was saved and not what was left in memory. The last
 * case skips the download and tests only which entries the settings let through.
 */
#include <chrono>
#include <optional>

#include "engine/reflect/Json.h"
#include "platform/crosspromo/CrossPromoStartup.h"
#include "tests/platform/crosspromo/CrossPromoFixture.h"

namespace CrossPromoTest {

using Infrastructure::Loader;

class CrossAdsList : public CrossPromoFixture {
 protected:
  // One start of the game as far as the list is concerned: the loader's sequence with the
  // list's start-up hook, to the load-completed calls.
  bool Boot() {
    // Set before the hooks run, because the loader needs the address during the phases below.
    listUrl = server.Url("/ads/crossvideoads.txt");
    Loader::RegisterStartupHooks();
    Zel::RegisterCrossPromoStartupHooks();
    for (auto p : {Lumora::StartupHooks::Phase::BeforeSplashScreen,
                   Lumora::StartupHooks::Phase::BeforeSceneLoad,
                   Lumora::StartupHooks::Phase::AfterSceneLoad})
      Lumora::StartupHooks::Run(p);
    // The limit is real time because the list may come from an actual server, which does not
    // follow the game's clock. Running out of time makes Boot return false.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (Loader::CurrentState() != Loader::State::Completed &&
           std::chrono::steady_clock::now() < deadline)
      RunSeconds(1.0 / 60);
    return Loader::CurrentState() == Loader::State::Completed;
  }
  // Uses the engine's own JSON writer, so the text has the field names and shape that the list
  // type is read with.
  static std::string ListText(const std::vector<std::string>& ids) {
    CrossAdsConfig::CrossAdsList list;
    for (auto& id : ids) list.videos.push_back(Ad(id, "http://127.0.0.1/v/" + id + ".mp4"));
    return Engine::Json::Write(list);
  }
  static std::vector<std::string> StoredIds() {
    std::vector<std::string> ids;
    for (auto& a : CrossAdsConfig::Instance().data.videos) ids.push_back(a.id);
    return ids;
  }
};

TEST_F(CrossAdsList, ADownloadedListWithVideosIsKeptUntilTheNextGoodOne) {
  struct Run {
    std::optional<std::string> served;  // none: the server answers 404
    std::vector<std::string> expected;
  };
  // The order matters, since each run starts from what the one before stored. The four bad answers
  // in the middle must leave "a", "b" in place, and the last good list replaces them entirely
  // instead of being merged.
  const std::vector<Run> runs = {
      {ListText({"a", "b"}), {"a", "b"}},
      {std::string("{\"videos\": [ {\"id\": \"broken\""), {"a", "b"}},  // bad JSON
      {std::string("{\"videos\": []}"), {"a", "b"}},                    // no videos
      {std::string("[1, 2]"), {"a", "b"}},                              // not a list record
      {std::nullopt, {"a", "b"}},
      {ListText({"c"}), {"c"}},
  };
  for (const Run& run : runs) {
    Fresh();
    if (run.served)
      server.Serve("/ads/crossvideoads.txt", *run.served);
    else
      server.Remove("/ads/crossvideoads.txt");
    ASSERT_TRUE(Boot());
    // Checked once right after the start and once more after Fresh, as a list could be right in
    // memory without having been saved, or the other way round.
    EXPECT_EQ(StoredIds(), run.expected) << run.served.value_or("404");
    // What the next start reads before its own download.
    Fresh();
    EXPECT_EQ(StoredIds(), run.expected) << run.served.value_or("404");
  }
  EXPECT_TRUE(Logged("[ZelCross] Could not read the cross ad list: "));
}

TEST_F(CrossAdsList, RemoteSettingsApplyOnlyAfterADownloadAndAreSaved) {
  struct Case {
    const char* name;
    bool downloaded;
    std::map<std::string, std::string> remote;
    // Field order is adcross, minLevel, interval, names.
    Zel::CrossAdsSettings expected;
  };
  const std::map<std::string, std::string> singles = {
      {"ad_cross_minlevel", "7"}, {"ad_cross_interval", "2"}, {"ad_cross_names", "ab"}};
  // Adds the combined "adcross" record to a copy of the single values, so both sources are present
  // and the test shows which one wins.
  auto with = [&](std::string record) {
    auto m = singles;
    m["adcross"] = std::move(record);
    return m;
  };
  // The settings before the remote values: names "x", minLevel 4, interval 3.
  const std::vector<Case> cases = {
      {"record", true, with(R"({"adcross": 1, "minLevel": 2, "interval": 5})"), {1, 2, 5, ""}},
      {"switched-off record", true, with(R"({"adcross": 0, "minLevel": 2})"), {0, 7, 2, "ab"}},
      {"short text", true, with("{}"), {0, 7, 2, "ab"}},
      {"bad record", true, with(R"({"adcross": 1, "minLevel": "two"})"), {0, 7, 2, "ab"}},
      {"no download", false, with(R"({"adcross": 1, "minLevel": 2})"), {0, 4, 3, "x"}},
  };
  // A record with adcross 1 wins outright: minLevel 2 and interval 5, not the single values 7 and
  // 2. If it is switched off, too short or has a wrong type, it is ignored as a whole and the
  // single values apply, so the second case ends with minLevel 7 and not 2. Without a download
  // neither source is used, and 4, 3 and "x" remain.
  for (const Case& c : cases) {
    Fresh();
    // Saved and then reloaded through Fresh, so Boot begins with stored settings as a real start
    // would.
    settings = {0, 4, 3, "x"};
    Zel::CrossAdsHost::Save();
    Fresh();
    analytics->remote = c.remote;
    const std::string list = ListText({"a"});
    // Replaces the network with an immediate answer, where nullopt means a failed download.
    Loader::SetTextFetcher(
        [&](const std::string&, std::function<void(std::optional<std::string>)> done) {
          done(c.downloaded ? std::optional<std::string>(list) : std::nullopt);
        });
    ASSERT_TRUE(Boot()) << c.name;
    Fresh();  // what was saved
    const auto& got = settings;
    EXPECT_EQ(got.adcross, c.expected.adcross) << c.name;
    EXPECT_EQ(got.minLevel, c.expected.minLevel) << c.name;
    EXPECT_EQ(got.interval, c.expected.interval) << c.name;
    EXPECT_EQ(got.names, c.expected.names) << c.name;
  }
}

TEST_F(CrossAdsList, AnEntryIsAllowedWhenItsIdOccursInTheNames) {
  // The id is searched for within the names and not the reverse: "bc" occurs in "abc" and passes,
  // while "abcd" merely contains it and is left out. An empty id occurs in any text, so that entry
  // passes even when the names are empty. The list order is kept.
  SetList({Ad("a"), Ad("ab"), Ad("abc"), Ad(""), Ad("bc"), Ad("d"), Ad("abcd")});
  settings.names = "abc";
  EXPECT_EQ(Ids(CrossAdsConfig::GetList()), (std::vector<std::string>{"a", "ab", "abc", "", "bc"}));
  settings.names = "";
  EXPECT_EQ(Ids(CrossAdsConfig::GetList()), (std::vector<std::string>{""}));

  SetList({});
  EXPECT_TRUE(CrossAdsConfig::GetList().empty());
  EXPECT_TRUE(Logged("[ZelCross] No cross ad video available to play!"));
}

}  // namespace CrossPromoTest
