/*
 * Checks how promotional videos are named, downloaded and kept on disk. A URL is reduced to a file
 * name, and that name alone decides whether a video is already cached. Create starts a background
 * worker that goes through the ad list after a delay, while Fetch gets a single video for a caller
 * that waits for it. A test server counts requests, so the cases can prove that a download did not
 * happen as well as that one did.
 */
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/util/Md5.h"
#include "frame/StorageEx.h"
#include "frame/HttpConfig.h"
#include "platform/crosspromo/CrossAdsCache.h"
#include "tests/platform/crosspromo/CrossPromoFixture.h"

namespace CrossPromoTest {

using Zel::CrossAdsCache;
namespace fs = std::filesystem;

class VideoCache : public CrossPromoFixture {
 protected:
  // Builds the expected path separately from CachePath, so the tests do not rely on the function
  // they check.
  std::string CacheFile(const std::string& name) const {
    return (fs::path(Lumora::StorageEx::DataFolder()) / CrossAdsCache::kFolder / name).string();
  }
  // Binary mode keeps the bytes unchanged, including a zero byte. A file that cannot be opened
  // reads as an empty string.
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
};

TEST_F(VideoCache, FileNamesComeFromTheLastSegmentMadeSafe) {
  struct Case {
    std::string url, name;
  };
  const std::string hashed = "http://h/promo/..";
  // Query and fragment are dropped and the last path segment is used. Unsuitable characters each
  // become an underscore without being decoded, so "sett%2Fings db.mp4" gives "sett_2Fings_db.mp4"
  // and the encoded slash never becomes a separator. A segment that is empty or starts with a dot
  // is replaced by the MD5 of the whole URL.
  for (const Case& c : std::vector<Case>{
           {"http://h/promo/clip.mp4", "clip.mp4"},
           {"https://h/promo/clip.mp4?v=2#t", "clip.mp4"},
           {"http://h/a/b/../sett%2Fings db.mp4", "sett_2Fings_db.mp4"},
           {"http://h/promo/..", Engine::Md5::HexLower("http://h/promo/..")},
           {"http://h/promo/", Engine::Md5::HexLower("http://h/promo/")},
           {"http://h/.hidden", Engine::Md5::HexLower("http://h/.hidden")},
           {"clip.mp4", "clip.mp4"},
           {"", ""},
       })
    EXPECT_EQ(CrossAdsCache::FileName(c.url), c.name) << c.url;
  // Whatever the address, the file stays directly in the cache folder.
  EXPECT_EQ(fs::path(CrossAdsCache::CachePath(hashed)).parent_path(),
            fs::path(Lumora::StorageEx::DataFolder()) / CrossAdsCache::kFolder);
}

TEST_F(VideoCache, EachVideoIsDownloadedOnceAndAFailureIsRetriedLater) {
  // The explicit length of 10 is needed because the content has a zero byte after "clip", where a
  // plain C string would end.
  server.Serve("/promo/clip.mp4", std::string("clip\0bytes", 10));
  SetList({Ad("", server.Url("/promo/clip.mp4")),
           Ad("", server.Url("/other/clip.mp4")),  // the same file name: shares the file
           Ad("", server.Url("/promo/late.mp4")),  // 404 for now
           Ad("", "file:///etc/hostname"),         // never fetched
           Ad("", "")});
  auto* cache = CrossAdsCache::Create();
  // A second Create returns the existing worker, so the list is not downloaded twice in parallel.
  EXPECT_EQ(CrossAdsCache::Create(), cache);

  // The worker holds back at first: no request after 9.9 s, and the first file complete by 11.9 s.
  RunSeconds(9.9);
  EXPECT_EQ(server.Hits("/promo/clip.mp4"), 0);
  RunSeconds(2);
  EXPECT_EQ(Read(CacheFile("clip.mp4")), std::string("clip\0bytes", 10));
  EXPECT_EQ(server.Hits("/promo/clip.mp4"), 1);
  // Zero hits, because clip.mp4 already exists by the time this entry has its turn.
  EXPECT_EQ(server.Hits("/other/clip.mp4"), 0);
  EXPECT_GE(server.Hits("/promo/late.mp4"), 1);
  EXPECT_TRUE(Logged("[ZelCrossAd] Downloaded code:404 from " + server.Url("/promo/late.mp4")));
  EXPECT_FALSE(fs::exists(CacheFile("late.mp4")));

  // Failing entries are not asked for again at once, over and over.
  RunSeconds(30);
  // An upper bound over roughly 42 seconds; retrying in every frame would give far more requests.
  EXPECT_LE(server.Hits("/promo/late.mp4"), 4);
  EXPECT_FALSE(fs::exists(CacheFile("hostname")));

  server.Serve("/promo/late.mp4", "late");
  // Long enough for the next retry to come round, now that the server has the file.
  RunSeconds(16);
  EXPECT_EQ(Read(CacheFile("late.mp4")), "late");
  EXPECT_EQ(server.Hits("/promo/clip.mp4"), 1);
  EXPECT_EQ(server.Hits("/other/clip.mp4"), 0);

  // A later start finds the files and downloads nothing.
  const int lateHits = server.Hits("/promo/late.mp4");
  Fresh();
  SetList({Ad("", server.Url("/promo/clip.mp4")), Ad("", server.Url("/promo/late.mp4"))});
  CrossAdsCache::Create();
  RunSeconds(30);
  EXPECT_EQ(server.Hits("/promo/clip.mp4"), 1);
  EXPECT_EQ(server.Hits("/promo/late.mp4"), lateHits);
}

TEST_F(VideoCache, FetchAnswersAtOnceForACachedFileAndNoneOnFailure) {
  server.Serve("/v/a.mp4", "A");
  auto first = CrossAdsCache::Fetch(server.Url("/v/a.mp4"));
  first.Start();
  // Limited to 600 frames, so a fetch that never ends fails the assertion below instead of hanging
  // the test.
  for (int i = 0; i < 600 && !first.Done(); ++i) RunSeconds(1.0 / 60);
  ASSERT_TRUE(first.Done());
  EXPECT_EQ(first.Result(), CacheFile("a.mp4"));

  auto again = CrossAdsCache::Fetch(server.Url("/v/a.mp4"));
  again.Start();
  // No frame has run since Start, so a cached file is answered without waiting, and the hit count
  // stays at 1.
  EXPECT_TRUE(again.Done());
  EXPECT_EQ(again.Result(), CacheFile("a.mp4"));
  EXPECT_EQ(server.Hits("/v/a.mp4"), 1);

  auto missing = CrossAdsCache::Fetch(server.Url("/v/none.mp4"));
  missing.Start();
  for (int i = 0; i < 600 && !missing.Done(); ++i) RunSeconds(1.0 / 60);
  ASSERT_TRUE(missing.Done());
  EXPECT_EQ(missing.Result(), std::nullopt);
}

TEST_F(VideoCache, AMisbehavingVideoServerCostsAtMostTheConfiguredBound) {
  Lumora::HttpConfig saved = Lumora::HttpConfig::Instance();
  // Small limits keep the test short: half a second per video and 1 << 20 bytes, which is 1 MiB.
  Lumora::HttpConfig::Instance().videoTimeoutSeconds = 0.5;
  Lumora::HttpConfig::Instance().maxVideoBytes = size_t{1} << 20;
  for (const char* path :
       {"/silent/clip.mp4", "/drip/clip.mp4", "/endless/clip.mp4", "/huge/clip.mp4"}) {
    // Measured on the real clock, since the point is how long a bad server can hold a caller up.
    // The loop gives up after 5 s, while a passing fetch must end within 1.5 s, which leaves some
    // slack over the 0.5 s timeout.
    const auto start = std::chrono::steady_clock::now();
    auto fetch = CrossAdsCache::Fetch(server.Url(path));
    fetch.Start();
    while (!fetch.Done() && std::chrono::steady_clock::now() - start < std::chrono::seconds(5))
      RunSeconds(1.0 / 60);
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_TRUE(fetch.Done()) << path;
    EXPECT_EQ(fetch.Result(), std::nullopt) << path;
    EXPECT_LT(wall, 1.5) << path;
    // What was received before the fetch was cut off must not count as a cached video, or it would
    // be taken for the whole file from then on.
    EXPECT_FALSE(CrossAdsCache::IsCached(server.Url(path))) << path;
  }
  Lumora::HttpConfig::Instance() = saved;
}

}  // namespace CrossPromoTest
