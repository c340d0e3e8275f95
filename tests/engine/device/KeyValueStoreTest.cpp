/*
 * Checks a key-value store kept in a SQLite file: typed entries and defaults, deletion, refused
 * values, damaged or unopenable files and the shared main store. Each test works in its own
 * temporary folder, so entries cannot leak from one to the next. Where lasting storage matters,
 * the test closes the store, or lets its process die, and opens the same path again, so values
 * must come from disk and not from memory.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "engine/core/RunOptions.h"
#include "engine/device/KeyValueStore.h"
#include "tests/engine/device/TempFolder.h"

using namespace Engine;

TEST(KeyValueStoreTest, EntriesOfEachTypeAndTheirDefaults) {
  TempFolder dir;
  KeyValueStore store(dir.File("kv.db"));
  ASSERT_TRUE(store.IsPersistent());
  // The explicit length is needed because the second byte is zero; built from the pointer alone,
  // the string would stop after "a".
  const std::string binary("a\0b\xff", 4);
  EXPECT_TRUE(store.SetString("name", "Zel"));
  EXPECT_TRUE(store.SetString("raw", binary));
  EXPECT_TRUE(store.SetString("empty", ""));
  EXPECT_TRUE(store.SetInt("level", -7));
  EXPECT_TRUE(store.SetInt("max", std::numeric_limits<int>::max()));
  EXPECT_TRUE(store.SetFloat("volume", 0.25f));
  // Infinity is a storable value; only not-a-number is turned down, as a later test shows.
  EXPECT_TRUE(store.SetFloat("far", std::numeric_limits<float>::infinity()));

  EXPECT_EQ(store.GetString("name"), "Zel");
  EXPECT_EQ(store.GetString("raw"), binary);
  // A stored empty string counts as an entry, so the fallback is not used.
  EXPECT_EQ(store.GetString("empty", "fallback"), "");
  EXPECT_TRUE(store.HasKey("empty"));
  EXPECT_EQ(store.GetInt("level"), -7);
  EXPECT_EQ(store.GetInt("max"), std::numeric_limits<int>::max());
  EXPECT_FLOAT_EQ(store.GetFloat("volume"), 0.25f);
  EXPECT_TRUE(std::isinf(store.GetFloat("far")));

  // Missing keys and reads of another type give the default.
  EXPECT_EQ(store.GetString("nothing", "d"), "d");
  // There is no conversion between types: an integer is not even read as a float, so "level" gives
  // 1.5 and not -7.
  EXPECT_EQ(store.GetInt("name", 5), 5);
  EXPECT_EQ(store.GetFloat("level", 1.5f), 1.5f);
  EXPECT_EQ(store.GetString("volume", "x"), "x");

  // A key holds one entry: writing another type replaces it.
  EXPECT_TRUE(store.SetInt("name", 3));
  EXPECT_EQ(store.GetInt("name"), 3);
  EXPECT_EQ(store.GetString("name", "gone"), "gone");
}

TEST(KeyValueStoreTest, DeleteOneAndAll) {
  TempFolder dir;
  KeyValueStore store(dir.File("kv.db"));
  store.SetInt("a", 1);
  store.SetString("b", "2");
  EXPECT_TRUE(store.DeleteKey("a"));
  // Deleting a key that does not exist counts as success.
  EXPECT_TRUE(store.DeleteKey("never there"));
  EXPECT_FALSE(store.HasKey("a"));
  EXPECT_TRUE(store.HasKey("b"));
  EXPECT_TRUE(store.DeleteAll());
  EXPECT_FALSE(store.HasKey("b"));
  // The store stays usable after everything in it was deleted.
  EXPECT_TRUE(store.SetInt("a", 4));
  EXPECT_EQ(store.GetInt("a"), 4);
}

TEST(KeyValueStoreTest, NotANumberIsRefusedAndTheOldValueKept) {
  TempFolder dir;
  KeyValueStore store(dir.File("kv.db"));
  store.SetFloat("speed", 2.0f);
  // The refusal shows in the return value, and the 2.0 written before is left untouched.
  EXPECT_FALSE(store.SetFloat("speed", std::nanf("")));
  EXPECT_FLOAT_EQ(store.GetFloat("speed"), 2.0f);
}

TEST(KeyValueStoreTest, SurvivesAProcessThatDiesWithoutClosing) {
  TempFolder dir;
  const std::string path = dir.File("kv.db");
  // The parent opens its own store only after the child has ended, since a SQLite connection must
  // not be carried across a fork.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // No destructor, no close: the process just ends, as in a crash.
    auto* store = new KeyValueStore(path);
    // The chain stops at the first failing write. A failed expectation in the child would not
    // reach the parent, so the result travels in the exit code.
    bool ok = store->SetString("AudioManager.MusicVolume", "kept") && store->SetInt("n", 42) &&
              store->SetFloat("f", 0.5f) && store->SetInt("gone", 1) && store->DeleteKey("gone");
    // _exit skips static destructors and stream flushing, so nothing gets the chance to tidy up
    // the store.
    _exit(ok ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);

  // Made in WAL mode from the first write: the header's read and write versions say 2.
  std::ifstream header(path, std::ios::binary);
  char bytes[20] = {};
  header.read(bytes, sizeof bytes);
  EXPECT_EQ(bytes[18], 2);
  EXPECT_EQ(bytes[19], 2);
  EXPECT_FALSE(std::filesystem::exists(path + "-journal"));

  KeyValueStore reopened(path);
  EXPECT_EQ(reopened.GetString("AudioManager.MusicVolume"), "kept");
  EXPECT_EQ(reopened.GetInt("n"), 42);
  EXPECT_FLOAT_EQ(reopened.GetFloat("f"), 0.5f);
  // Deletions must survive the crash just as writes do.
  EXPECT_FALSE(reopened.HasKey("gone"));
}

TEST(KeyValueStoreTest, UnopenableFileKeepsEntriesForTheRun) {
  TempFolder dir;
  // A folder where the file should be: SQLite cannot open it.
  std::filesystem::create_directory(dir.File("kv.db"));
  KeyValueStore store(dir.File("kv.db"));
  // Writes still succeed on such a store, so this flag is what tells the caller that entries end
  // with the run.
  EXPECT_FALSE(store.IsPersistent());
  EXPECT_TRUE(store.SetInt("a", 1));
  EXPECT_EQ(store.GetInt("a"), 1);
}

TEST(KeyValueStoreTest, DamagedFileIsKeptAsideAndAFreshStoreStarts) {
  TempFolder dir;
  const std::string junk = "this is not a database, just some text that is long enough to matter";
  {
    std::FILE* f = std::fopen(dir.File("kv.db").c_str(), "wb");
    std::fputs(junk.c_str(), f);
    std::fclose(f);
  }
  {
    // The inner scope closes this store before the file is opened again below.
    KeyValueStore store(dir.File("kv.db"));
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_EQ(store.GetInt("x", 9), 9);
    EXPECT_TRUE(store.SetInt("x", 1));
  }
  // Reading the value through a new store proves that the replacement was written to the original
  // path.
  EXPECT_EQ(KeyValueStore(dir.File("kv.db")).GetInt("x"), 1);
  std::FILE* f = std::fopen(dir.File("kv.db.damaged").c_str(), "rb");
  ASSERT_TRUE(f);
  // At most 127 bytes are read, so the last byte stays zero and ends the string. The junk text has
  // to remain shorter than that to be compared whole.
  char buffer[128] = {};
  std::fread(buffer, 1, sizeof buffer - 1, f);
  std::fclose(f);
  EXPECT_EQ(std::string(buffer), junk);
}

TEST(KeyValueStoreTest, MainStoreLivesInTheDataFolder) {
  TempFolder dir;
  RunOptions::Current().dataDir = dir.path;
  // Starts without an open main store, whatever ran earlier in the process.
  KeyValueStore::CloseMain();
  KeyValueStore::Main().SetInt("Vibration.Enabled", 1);
  EXPECT_EQ(KeyValueStore::Main().Path(), dir.File(KeyValueStore::kFileName));
  KeyValueStore::CloseMain();
  // Main opens the store again after the close, so this value comes from the file.
  EXPECT_EQ(KeyValueStore::Main().GetInt("Vibration.Enabled"), 1);

  // Another data folder has its own store; going back finds the first one's entries.
  TempFolder other;
  RunOptions::Current().dataDir = other.path;
  // No CloseMain comes before this call: Main has to notice by itself that the data folder
  // changed.
  EXPECT_EQ(KeyValueStore::Main().Path(), other.File(KeyValueStore::kFileName));
  EXPECT_FALSE(KeyValueStore::Main().HasKey("Vibration.Enabled"));
  RunOptions::Current().dataDir = dir.path;
  EXPECT_EQ(KeyValueStore::Main().GetInt("Vibration.Enabled"), 1);
  // Closes the store before the temporary folders are removed, then clears the setting so later
  // tests do not point at a deleted folder.
  KeyValueStore::CloseMain();
  RunOptions::Current().dataDir.clear();
}
