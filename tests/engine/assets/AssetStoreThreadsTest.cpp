/*
 * Eight threads load, list and release on one store at once, counting wrong answers in an atomic
 * that is checked after they are joined.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "TempAssets.h"

using namespace Engine;

// Loads, lists and releases from several threads at once share one cache safely.
TEST(AssetStoreThreadsTest, ConcurrentLoadsShareOneCopy) {
  TempAssets a;
  for (int i = 0; i < 8; ++i)
    a.Write("Texts/T" + std::to_string(i) + ".txt", std::string(100, static_cast<char>('a' + i)));
  a.Write("Configs/C.json", R"({"n": 1})");

  std::shared_ptr<JsonAsset> seen[8];
  std::atomic<int> bad{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < 50; ++round) {
        // The start is shifted by t, so the threads run through the same eight files out of step.
        // Each text is dropped at the end of its round and may be released while another thread
        // asks for it.
        auto text = AssetStore::Load<TextAsset>("Texts/T" + std::to_string((t + round) % 8));
        if (!text || text->text.size() != 100) ++bad;
        // Each thread writes only its own slot, so the array needs no lock.
        seen[t] = AssetStore::Load<JsonAsset>("Configs/C");
        if (round % 10 == 0) AssetStore::ReleaseUnused();
        if (AssetStore::ListOf<TextAsset>("Texts").size() != 8) ++bad;
      }
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_EQ(bad.load(), 0);
  for (auto& s : seen) EXPECT_EQ(s, seen[0]);  // held throughout, so never loaded twice
}
