/*
 * Exercises the cross-promotion panel on the virtual clock, with videos written straight into the
 * cache. The fixture sets which levels and entries may play; the tests fill the list, build a
 * panel, run frames and compare the shown part, the analytics events and the stored rotation
 * index. The timings rest on clips of 0.3 s, a one-second wait after an entry that cannot play,
 * and a five-second retry when there is nothing to choose from.
 */
#include <filesystem>

#include <fstream>

#include "engine/assets/AssetStore.h"
#include "engine/assets/Material.h"
#include "engine/assets/Prefab.h"
#include "engine/device/KeyValueStore.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiComponents.h"
#include "platform/crosspromo/CrossPromoStartup.h"
#include "platform/crosspromo/CrossAdsCache.h"
#include "platform/crosspromo/UiCrossAds.h"
#include "services/ad/Ad.h"
#include "services/profile/Profile.h"
#include "tests/platform/crosspromo/CrossPromoFixture.h"

namespace CrossPromoTest {

using namespace Engine;
using Zel::CrossAdsCache;
using Zel::UiCrossAds;

class CrossAdsPanel : public CrossPromoFixture {
 protected:
  void SetUp() override {
    CrossPromoFixture::SetUp();
    // Ids a, b and c are allowed, at levels 6, 9, 12 and so on.
    Settings(4, 3, "abc");
    Infrastructure::Profile::SetLevel(6);
  }
  void Settings(int minLevel, int interval, const std::string& names) {
    auto& s = settings;
    s.minLevel = minLevel;
    s.interval = interval;
    s.names = names;
  }
  // An entry whose video (three frames, 0.3 s) is already in the cache, or not.
  CrossAd Entry(const std::string& id, bool cached) {
    // The address decides the cache path, and the test writes the clip there itself.
    CrossAd ad = Ad(id, "http://127.0.0.1:9/promo/" + id + ".mp4");
    ad.storeUrl = "https://store.example/app?id=" + id;
    // {adid} and {pub} are left as placeholders here; they are filled in by the time the request
    // is sent.
    ad.trackerUrl = server.Url("/track") + "?adid={adid}&pub={pub}&game=" + id;
    const std::string path = CrossAdsCache::CachePath(ad.videoUrl);
    if (cached) {
      std::filesystem::create_directories(std::filesystem::path(path).parent_path());
      EXPECT_EQ(WriteTestVideo(path, {{200, 0, 0}, {0, 200, 0}, {0, 0, 200}}), "");
    }
    return ad;
  }
  // The panel as a screen lays it out: the player on the root, the shown part with its raw
  // image and click area, the name label.
  UiCrossAds* MakePanel() {
    auto* root = SceneObject::Create("CrossAds");
    // Kept inactive while it is built, so the panel starts only after its fields are wired.
    root->SetActive(false);
    root->AddComponent<RectTransform>();
    auto* player = root->AddComponent<Zel::VideoPlayer>();
    auto* shown = SceneObject::Create("Video", root);
    shown->AddComponent<RectTransform>();
    shown->AddComponent<UI::RawImage>();
    auto* button = shown->AddComponent<UI::Button>();
    auto* label = SceneObject::Create("Name", root);
    label->AddComponent<RectTransform>();
    auto* text = label->AddComponent<UI::Text>();
    auto* panel = root->AddComponent<UiCrossAds>();
    panel->videoPlayer = player;
    panel->targetObject = shown;
    panel->targetButton = button;
    panel->targetText = text;
    panel->targetMaterial = std::make_shared<Material>("Unlit");
    root->SetActive(true);
    return panel;
  }
  static bool Shown(UiCrossAds* p) { return p->targetObject->ActiveSelf(); }
  // -1 stands for an index that was never stored.
  static int Index() { return KeyValueStore::Main().GetInt(UiCrossAds::kIndexKey, -1); }
  // Counts over the whole test's log, so later checks subtract an earlier count.
  int Warnings() const {
    int n = 0;
    for (auto& l : logs) n += l.find("[ZelCross] No cross ad video available to play!") != l.npos;
    return n;
  }
};

TEST_F(CrossAdsPanel, VideosPlayAboveTheMinimumLevelOnMultiplesOfTheInterval) {
  for (int level : {6, 9, 12}) EXPECT_TRUE(UiCrossAds::PlaysAtLevel(level)) << level;
  // Level 3 is a multiple of 3 but below the minimum of 4; level 7 is above it but no multiple.
  for (int level : {0, 3, 4, 5, 7, 8}) EXPECT_FALSE(UiCrossAds::PlaysAtLevel(level)) << level;
  // An interval of 0 leaves no level to play at, and must not end in a division by zero.
  Settings(4, 0, "");
  EXPECT_FALSE(UiCrossAds::PlaysAtLevel(6));
}

TEST_F(CrossAdsPanel, CachedVideosPlayInRotationAndEachShowIsCounted) {
  auto banner = std::make_shared<ServicesTest::FakeProvider>();
  Infrastructure::Ad::Initialize(banner);
  SetList({Entry("a", true), Entry("b", false), Entry("c", true)});
  UiCrossAds* panel = MakePanel();
  RunSeconds(2.0 / 60);  // started, then prepared
  EXPECT_EQ(banner->hides, 1);
  EXPECT_TRUE(Shown(panel));
  EXPECT_EQ(panel->targetText->text, "Game a");
  EXPECT_EQ(Events(), (std::vector<std::string>{"event croosad show gamea"}));
  // The material names the video's texture through a prefix; the raw image below gets a texture of
  // the clip's width.
  EXPECT_EQ(panel->targetMaterial->GetTexture("mainTexture"),
            std::string(RenderTexture::kMaterialPrefix) + panel->videoPlayer->textureName);
  auto* image = panel->targetObject->GetComponent<UI::RawImage>();
  ASSERT_TRUE(image->texture);
  EXPECT_EQ(image->texture->width, 32);

  // "b" is not cached: hidden for a second, then the rotation has moved on to "c".
  RunSeconds(0.5);
  EXPECT_FALSE(Shown(panel));
  RunSeconds(2.0);
  EXPECT_EQ(Events(),
            (std::vector<std::string>{"event croosad show gamea", "event croosad show gamec",
                                      "event croosad show gamea"}));
  // Five steps were taken: a, b, c, a and b again, the skipped entry included. The next start
  // takes 5 % 3 = 2, which is "c".
  EXPECT_EQ(Index(), 5);
  EXPECT_TRUE(Logged("[ZelCrossAd] Cross Video Prepare Completed Game c"));
  EXPECT_TRUE(Logged("[ZelCrossAd] Loading cross video from http://127.0.0.1:9/promo/c.mp4 via " +
                     CrossAdsCache::CachePath("http://127.0.0.1:9/promo/c.mp4")));

  // The rotation goes on where the last run left it.
  Fresh();
  // Fresh put the stored settings record back and cleared what was in memory, so level, settings
  // and list are given again.
  Infrastructure::Profile::SetLevel(6);
  Settings(4, 3, "abc");
  SetList({Entry("a", true), Entry("b", false), Entry("c", true)});
  panel = MakePanel();
  RunSeconds(2.0 / 60);
  EXPECT_EQ(panel->targetText->text, "Game c");
}

TEST_F(CrossAdsPanel, AHiddenPanelPlaysAgainWhenShownAgain) {
  SetList({Entry("a", true), Entry("c", true)});
  UiCrossAds* panel = MakePanel();
  RunSeconds(2.0 / 60);
  ASSERT_TRUE(Shown(panel));
  // Hidden after two frames, well inside the 0.3 s clip. The two seconds that follow add no show
  // event, and coming back plays the next entry, not the interrupted one.
  panel->GetSceneObject()->SetActive(false);
  RunSeconds(2);
  panel->GetSceneObject()->SetActive(true);
  RunSeconds(2.0 / 60);
  EXPECT_TRUE(Shown(panel));
  EXPECT_TRUE(panel->videoPlayer->IsPlaying());
  EXPECT_EQ(Events(),
            (std::vector<std::string>{"event croosad show gamea", "event croosad show gamec"}));
}

TEST_F(CrossAdsPanel, OtherLevelsShowNothing) {
  auto banner = std::make_shared<ServicesTest::FakeProvider>();
  Infrastructure::Ad::Initialize(banner);
  // Above the minimum but no multiple of 3: the rotation index is not even stored and the banner
  // is not hidden.
  Infrastructure::Profile::SetLevel(7);
  SetList({Entry("a", true)});
  UiCrossAds* panel = MakePanel();
  RunSeconds(3);
  EXPECT_FALSE(Shown(panel));
  EXPECT_TRUE(Events().empty());
  EXPECT_EQ(Index(), -1);
  EXPECT_EQ(banner->hides, 0);
}

TEST_F(CrossAdsPanel, WithoutAllowedEntriesItRetriesEveryFiveSeconds) {
  SetList({Entry("a", true)});
  Settings(4, 3, "zzz");
  UiCrossAds* panel = MakePanel();
  RunSeconds(11);
  EXPECT_EQ(Warnings(), 0);  // entries exist, none is allowed
  EXPECT_FALSE(Shown(panel));
  EXPECT_EQ(Index(), -1);
  // Asked at about 0, 5 and 10 s so far; the next try at 15 s falls inside the five seconds run
  // below.
  Settings(4, 3, "a");
  RunSeconds(5);
  EXPECT_TRUE(Shown(panel));

  const int before = Warnings();
  SetList({});
  RunSeconds(0.5);  // the video ends and the list is empty
  EXPECT_FALSE(Shown(panel));
  RunSeconds(10.1);
  // Asked three times, said once.
  EXPECT_EQ(Warnings() - before, 1);
  // The next try comes within five seconds and succeeds, which also ends the spell, so the next
  // empty list is reported again.
  SetList({Entry("a", true)});
  RunSeconds(6);
  EXPECT_TRUE(Shown(panel));
  SetList({});
  RunSeconds(11);
  EXPECT_EQ(Warnings() - before, 2);  // a new spell without videos
}

TEST_F(CrossAdsPanel, AClickIsCountedCallsTheTrackerAndOpensTheStorePage) {
  server.Serve("/track", "ok");
  SetList({Entry("a", true)});
  UiCrossAds* panel = MakePanel();
  RunSeconds(0.1);
  EXPECT_EQ(UiCrossAds::advertisingId, kAdId);
  // Counted from this click, the tracker is called at 0.1 s and the store opens at 1.1 s. The
  // checks fall at 0.05, 0.55 and 1.15 s.
  panel->targetButton->onClick.Invoke();
  EXPECT_EQ(Events().back(), "event croosad click gamea");
  RunSeconds(0.05);
  EXPECT_EQ(server.Hits("/track"), 0);  // the tracker waits a tenth of a second
  RunSeconds(0.5);
  EXPECT_EQ(server.Hits("/track"), 1);
  EXPECT_EQ(server.Params("/track"),
            (std::map<std::string, std::string>{{"adid", kAdId}, {"pub", "zel"}, {"game", "a"}}));
  EXPECT_TRUE(opened.empty());  // the store opens a second after the tracker call
  RunSeconds(0.6);
  EXPECT_EQ(opened, (std::vector<std::string>{"https://store.example/app?id=a"}));
  EXPECT_TRUE(Logged("[ZelCrossAd] Call tracker url finished: True"));
}

TEST_F(CrossAdsPanel, AVideoThatDoesNotPlayIsSkipped) {
  CrossAd a = Entry("a", true), damaged = Entry("b", false), c = Entry("c", true);
  // The cache check passes for this file, so the damage shows only when the player opens it. The
  // temporary stream closes, and so flushes, at the end of the statement.
  std::ofstream(CrossAdsCache::CachePath(damaged.videoUrl)) << "<html>not found</html>";
  ASSERT_TRUE(CrossAdsCache::IsCached(damaged.videoUrl));
  SetList({a, damaged, c});
  MakePanel();
  RunSeconds(1.5);  // "a" ends at 0.3 s, "b" fails, a second later "c"
  EXPECT_EQ(Events(),
            (std::vector<std::string>{"event croosad show gamea", "event croosad show gamec"}));
}

TEST_F(CrossAdsPanel, TheShippedPanelTemplatePlaysAndTakesClicks) {
  Engine::RegisterUiComponents();
  Zel::RegisterCrossPromoComponents();
  auto prefab = AssetStore::Load<Prefab>("Game/Prefabs/CrossAds/UiCrossAds");
  ASSERT_TRUE(prefab);
  SetList({Entry("a", true)});
  auto* panel = Instantiate<UiCrossAds>(*prefab);
  ASSERT_TRUE(panel);
  ASSERT_TRUE(panel->videoPlayer && panel->targetObject && panel->targetButton &&
              panel->targetText);
  EXPECT_FALSE(Shown(panel));
  RunSeconds(0.1);
  EXPECT_TRUE(Shown(panel));
  EXPECT_EQ(panel->targetText->text, "Game a");
  EXPECT_TRUE(panel->targetObject->GetComponent<UI::RawImage>()->texture);
  panel->targetButton->onClick.Invoke();
  // Long enough for the 1.1 s from click to store page. Nothing is served at /track here, so the
  // tracker answers 404 and the page opens all the same.
  RunSeconds(1.2);
  EXPECT_EQ(opened, (std::vector<std::string>{"https://store.example/app?id=a"}));
}

}  // namespace CrossPromoTest
