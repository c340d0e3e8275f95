/*
 * Checks storage of records and raw bytes in files under the data folder. A key becomes a
 * scrambled file name, and a record becomes JSON that is encrypted before it is written. Reading
 * goes the other way and falls back to the caller's default when the file is missing, empty,
 * unreadable or of the wrong shape. Several tests go round the normal path, writing raw or
 * self-encrypted bytes, to reach one failing step at a time. The log lines caught by the fixture
 * tell a silent fallback from a reported one.
 */
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "frame/StorageEx.h"
#include "tests/frame/FrameTestSupport.h"

using namespace Lumora;

namespace {
// The initial values, 1 and "fresh", differ from the fallbacks used in the tests, so a result
// shows whether it came from a new record or from the caller's default.
struct Record {
  int level = 1;
  std::string name = "fresh";
  std::vector<int> items;
  ZEL_RECORD(Record, level, name, items)
  bool operator==(const Record&) const = default;
};

// Holds a wide integer, a list of narrow ones and a vector, each with its own limits for the range
// test.
struct Nested {
  int64_t time = 0;
  std::vector<int16_t> small;
  glm::ivec2 cell{0};
  ZEL_RECORD(Nested, time, small, cell)
};
struct Outer {
  int level = 1;
  float speed = 0;
  uint8_t flags = 0;
  std::vector<Nested> items;
  ZEL_RECORD(Outer, level, speed, flags, items)
};

class StorageExTest : public FrameTest::Fixture {
 protected:
  std::filesystem::path FileOf(const std::string& key) {
    return dataDir / StorageEx::FileNameOf(key);
  }
  // Writes the bytes without encrypting them, so a reader meets a file that SaveData with
  // encrypted data would not produce.
  void WriteRaw(const std::string& key, const std::string& bytes) {
    std::ofstream(FileOf(key), std::ios::binary) << bytes;
  }
};
}  // namespace

TEST_F(StorageExTest, TypedRecordRoundTripsUnderItsKeyOnly) {
  Record r{7, "seven", {1, 2, 3}};
  StorageEx::SetObject<Record>("Profile.Test", r);
  EXPECT_EQ(StorageEx::GetObject<Record>("Profile.Test", Record{}), r);
  Record fallback{99, "default", {}};
  EXPECT_EQ(StorageEx::GetObject<Record>("Profile.Other", fallback), fallback);
  EXPECT_TRUE(std::filesystem::exists(FileOf("Profile.Test")));
  EXPECT_EQ(FileOf("Profile.Test").extension(), ".lumora");
}

TEST_F(StorageExTest, FileIsScrambledTypedJson) {
  StorageEx::SetObject<Record>("k", Record{3, "x", {}});
  auto bytes = StorageEx::LoadData(StorageEx::FileNameOf("k"));
  ASSERT_TRUE(bytes);
  std::string raw(bytes->begin(), bytes->end());
  // LoadData hands back the bytes as stored, so the member name must not be readable in them.
  EXPECT_EQ(raw.find("obj"), std::string::npos);
  auto plain = Core::Decrypt(*bytes);
  // Members come out in alphabetical order, not in the order of the record, and the typed form
  // wraps them all in "obj".
  EXPECT_EQ(std::string(plain.begin(), plain.end()),
            R"({"obj":{"items":[],"level":3,"name":"x"}})");
}

TEST_F(StorageExTest, TypedAndUntypedFormsDoNotMix) {
  StorageEx::SetObject<Record>("mixed", Record{5, "typed", {}});
  // The wrapper's only member is "obj": the untyped reader sees a fresh record.
  Record read = StorageEx::GetObject("mixed", TypeOf<Record>, Record{42, "d", {}});
  // The file is valid, so the default with level 42 is not used; no member matches, so every field
  // keeps its initial value.
  EXPECT_EQ(read, Record{});

  // The form with TypeOf writes the members without the "obj" wrapper, so it can read back only
  // what was written the same way.
  StorageEx::SetObject("untyped", TypeOf<Record>, Record{6, "plain", {4}});
  EXPECT_EQ(StorageEx::GetObject("untyped", TypeOf<Record>, Record{}), (Record{6, "plain", {4}}));
}

TEST_F(StorageExTest, MissingMembersKeepFreshValues) {
  StorageEx::SetObject("partial", TypeOf<nlohmann::json>, nlohmann::json{{"level", 4}});
  Record read = StorageEx::GetObject("partial", TypeOf<Record>, Record{0, "default", {}});
  EXPECT_EQ(read.level, 4);
  // The name is missing from the file and comes from a new Record, not from the default passed in.
  // That default serves only when nothing can be read.
  EXPECT_EQ(read.name, "fresh");
}

TEST_F(StorageExTest, EmptyGarbageAndWrongShapeFilesGiveTheDefault) {
  Record fallback{11, "fallback", {}};
  WriteRaw("empty", "");
  EXPECT_EQ(StorageEx::GetObject<Record>("empty", fallback), fallback);
  // An empty file counts as having no data and is not reported, unlike the garbage below.
  EXPECT_TRUE(logged.empty());

  WriteRaw("garbage", "\x01\x02\xff not json at all");
  EXPECT_EQ(StorageEx::GetObject<Record>("garbage", fallback), fallback);
  EXPECT_TRUE(LoggedError("Can't read file: "));

  // Valid JSON of the wrong shape (a string where a number belongs).
  std::string text = R"({"obj":{"level":"high"}})";
  std::vector<uint8_t> bytes(text.begin(), text.end());
  // Encrypted properly, so decryption and parsing succeed and only the type of the level can fail.
  StorageEx::SaveData(StorageEx::FileNameOf("shape"), Core::Encrypt(bytes));
  EXPECT_EQ(StorageEx::GetObject<Record>("shape", fallback), fallback);

  // Hostile nesting is refused by the depth cap instead of recursing.
  std::string deep(100000, '[');
  std::vector<uint8_t> deepBytes(deep.begin(), deep.end());
  StorageEx::SaveData(StorageEx::FileNameOf("deep"), Core::Encrypt(deepBytes));
  EXPECT_EQ(StorageEx::GetObject<Record>("deep", fallback), fallback);
}

// Numbers that do not fit their field, at any depth: the record is refused like one of the wrong
// type, and the log names the field.
TEST_F(StorageExTest, OutOfRangeNumbersAreRefusedWithTheFieldNamed) {
  // Each entry holds one number just or far outside its field: 256 for an unsigned byte, 40000 for
  // a 16-bit integer that ends at 32767, 1e19 for a 64-bit one that ends near 9.2e18. The second
  // string is the path expected in the log, with list positions counted from 0; for a vector it
  // names the field, not the component.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"level":1e10})", "level"},
      {R"({"level":-2147483649})", "level"},
      {R"({"level":9223372036854775808})", "level"},
      {R"({"speed":1e300})", "speed"},
      {R"({"flags":256})", "flags"},
      {R"({"flags":-1})", "flags"},
      {R"({"items":[{},{"time":1e19}]})", "items[1].time"},
      {R"({"items":[{"small":[1,40000]}]})", "items[0].small[1]"},
      {R"({"items":[{"cell":[0,3e9]}]})", "items[0].cell"},
  };
  for (auto [json, field] : cases) {
    // Emptied for each case, so a message left by an earlier one cannot satisfy the check.
    logged.clear();
    std::string text = std::string(R"({"obj":)") + json + "}";
    std::vector<uint8_t> bytes(text.begin(), text.end());
    StorageEx::SaveData(StorageEx::FileNameOf("range"), Core::Encrypt(bytes));
    // Level 7 is neither the initial 1 nor in any of the inputs. Getting it back shows that the
    // whole record was refused, even when the bad number sits in another field.
    Outer read = StorageEx::GetObject<Outer>("range", Outer{7, 0, 0, {}});
    EXPECT_EQ(read.level, 7) << json;
    // The path starts with "obj." because the text was wrapped for the typed form above.
    EXPECT_TRUE(Logged(std::string("field \"obj.") + field + "\"")) << json;
  }
  // The edges themselves still read.
  Outer edge;
  EXPECT_TRUE(
      Engine::Json::ReadInto(
          R"({"level":-2147483648,"flags":255,"items":[{"time":-9223372036854775808}]})", edge)
          .empty());
  // The lowest values of both widths must survive exactly; a range check that excluded its own
  // limits would refuse them.
  EXPECT_EQ(edge.level, INT32_MIN);
  EXPECT_EQ(edge.items.at(0).time, INT64_MIN);
}

TEST_F(StorageExTest, EncryptNameIsFileNameSafe) {
  // Lengths 1..3 modulo 3 cover every padding case of Base64.
  for (std::string key : {"a", "ab", "abc", "Profile.Data", "Config3", "x/y+z=.", "\xff\xfe\xfd"}) {
    std::string name = StorageEx::EncryptName(key);
    EXPECT_EQ(name.find_first_of("+/=."), std::string::npos) << name;
    for (char c : name) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << name;
    std::string plain = StorageEx::EncryptString(key);
    // Where the Base64 text ends in padding, the name ends in the letter e instead, since '=' is
    // not allowed in it.
    if (plain.back() == '=') {
      EXPECT_EQ(name.back(), 'e');
    }
  }
  // The same key must give the same name each time, or a stored record could not be found again.
  EXPECT_EQ(StorageEx::EncryptName("k"), StorageEx::EncryptName("k"));
  EXPECT_NE(StorageEx::EncryptName("k1"), StorageEx::EncryptName("k2"));
}

TEST_F(StorageExTest, FailedSaveKeepsTheOldFileAndLogs) {
  StorageEx::SetObject<Record>("keep", Record{1, "old", {}});
  // A folder where the temporary file should go cannot be written into.
  ::chmod(dataDir.c_str(), 0500);
  // The folder is read-only for this call, so no new file can be created in it and the old one
  // must stay whole.
  StorageEx::SetObject<Record>("keep", Record{2, "new", {}});
  ::chmod(dataDir.c_str(), 0700);
  // Root ignores the permission bits and the save would succeed, so these checks hold only for
  // other users.
  if (::geteuid() != 0) {
    EXPECT_TRUE(LoggedError("Can't save the file: "));
    EXPECT_EQ(StorageEx::GetObject<Record>("keep", Record{}).name, "old");
  }
  // A path whose folder part is a file.
  std::ofstream(dataDir / "blocker") << "x";
  uint8_t b = 1;
  // "blocker" is a regular file, so no folder of that name can be made and the save has to report
  // the failure.
  StorageEx::SaveData("blocker/inner.bin", std::span<const uint8_t>(&b, 1));
  EXPECT_TRUE(LoggedError("Can't save the file: "));
  // No temporary file is left behind.
  for (auto& e : std::filesystem::directory_iterator(dataDir))
    EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

TEST_F(StorageExTest, SaveDataCreatesFoldersAndLoadDataIsSilentWhenMissing) {
  // Holds 0 and 255 to show that raw bytes pass through unchanged and are not treated as text.
  std::vector<uint8_t> bytes{0, 1, 2, 255};
  StorageEx::SaveData("sub/dir/blob.bin", bytes);
  EXPECT_EQ(StorageEx::LoadData("sub/dir/blob.bin"), bytes);
  EXPECT_FALSE(StorageEx::LoadData("nothing/here.bin"));
  // A missing file is an ordinary case for LoadData: it returns no value and logs nothing.
  EXPECT_TRUE(logged.empty());
}

TEST_F(StorageExTest, ClearDataRemovesFilesFoldersAndCache) {
  StorageEx::SetObject<Record>("a", Record{2, "a", {}});
  StorageEx::SaveData("folder/b.bin", std::vector<uint8_t>{1});
  std::ofstream(PlatformFacts::TemporaryCachePath() + "/cached.txt") << "c";
  // Taken before the clearing, to prove afterwards that the identifier was kept and not made anew.
  std::string deviceId = PlatformFacts::DeviceUniqueIdentifier();
  std::filesystem::create_directories(dataDir / "sim" / "cloud");
  std::ofstream(dataDir / "sim" / "calls.jsonl") << "{}\n";
  StorageEx::ClearData();
  // The default comes back, so the stored record is really gone.
  EXPECT_EQ(StorageEx::GetObject<Record>("a", Record{0, "gone", {}}).name, "gone");
  EXPECT_FALSE(std::filesystem::exists(dataDir / "folder"));
  EXPECT_FALSE(std::filesystem::exists(PlatformFacts::TemporaryCachePath() + "/cached.txt"));
  // Only the platform's own files (the device identifier) stay.
  const std::filesystem::path cache = PlatformFacts::TemporaryCachePath();
  for (auto& e : std::filesystem::directory_iterator(dataDir)) {
    // Compares the folders themselves rather than the spelling of their paths. The cache folder
    // may stay, but only empty.
    if (std::filesystem::equivalent(e.path(), cache)) {
      EXPECT_TRUE(std::filesystem::is_empty(cache));
      continue;
    }
    // The sim folder lies directly in the data folder, so it has to pass this check as well.
    EXPECT_TRUE(PlatformFacts::IsPlatformFile(e.path().string())) << e.path();
  }
  EXPECT_EQ(PlatformFacts::DeviceUniqueIdentifier(), deviceId);
  // The stand-in phone's own storage is the device's, not the game's.
  EXPECT_TRUE(std::filesystem::exists(dataDir / "sim" / "calls.jsonl"));
  EXPECT_TRUE(std::filesystem::exists(dataDir / "sim" / "cloud"));
}
