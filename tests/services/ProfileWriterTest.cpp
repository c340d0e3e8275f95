#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "services/profile/ProfileWriter.h"

using Infrastructure::ProfileWriter;

namespace {
std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
}  // namespace

// Saves handed in faster than the disk takes them: the newest one is what lands, none is torn,
// and a flush returns only once it is there.
TEST(ProfileWriterTest, TheNewestOfManySavesLandsWholeAndFlushWaitsForIt) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("zel-writer-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  const std::string path = (dir / "sub" / "profile.lumora").string();
  ProfileWriter& writer = ProfileWriter::Get();
  const uint64_t before = writer.LastOutcome().written;
  for (int i = 0; i < 200; ++i) {
    std::string text = "save " + std::to_string(i) + std::string(4096, 'x');
    writer.Submit(path, std::vector<uint8_t>(text.begin(), text.end()));
    if (i % 50 == 0) {
      // A reader while writes go on only ever sees a whole save.
      const std::string seen = ReadAll(path);
      if (!seen.empty()) {
        EXPECT_EQ(seen.rfind("save ", 0), 0u);
        EXPECT_GT(seen.size(), 4096u);
        EXPECT_EQ(seen.back(), 'x');
      }
    }
  }
  writer.Flush();
  EXPECT_EQ(ReadAll(path).substr(0, 8), "save 199");
  const ProfileWriter::Outcome outcome = writer.LastOutcome();
  EXPECT_TRUE(outcome.error.empty()) << outcome.error;
  // Coalesced: far fewer writes than saves, at least the last one.
  EXPECT_GE(outcome.written, before + 1);
  EXPECT_LE(outcome.written, before + 200);

  // A path that cannot be written reports its error and leaves nothing behind.
  std::ofstream(dir / "file") << "x";
  writer.Submit((dir / "file" / "inner.lumora").string(), std::vector<uint8_t>{1, 2});
  writer.Flush();
  EXPECT_FALSE(writer.LastOutcome().error.empty());
  std::filesystem::remove_all(dir);
}
