/*
 * Tests how the core object derives its hashes, game name and key, and the byte scrambling that
 * uses the key. The first access to the instance runs the initialisation, which turns the
 * configured texts into the key and then clears them. Later calls read the derived values, and
 * dropping the instance makes the next call derive them again.
 */
#include <filesystem>
#include <fstream>

#include "frame/Core.h"
#include "frame/StaticConfig.h"
#include "tests/frame/FrameTestSupport.h"

using namespace Lumora;

namespace {
class CoreTest : public FrameTest::Fixture {};
}  // namespace

TEST_F(CoreTest, Md5IsUpperCaseHexOfTextAndSalt) {
  // md5("abc") is 900150983cd24fb0d6963f7d28e17f72.
  EXPECT_EQ(Core::ComputeMD5("ab", "c"), "900150983CD24FB0D6963F7D28E17F72");
  EXPECT_EQ(Core::ComputeMD5("", ""), "D41D8CD98F00B204E9800998ECF8427E");
  EXPECT_EQ(Core::ComputeMD5("x", "y"), Core::ComputeMD5("x", "y"));
  // Non-ASCII characters count as '?'.
  EXPECT_EQ(Core::ComputeMD5("\xc3\xa9", ""), Core::ComputeMD5("?", ""));
}

TEST_F(CoreTest, GameNameFromPackageOrProduct) {
  struct Case {
    const char* package;
    const char* product;
    const char* expected;
  };
  // The last part of the package name that is not empty wins, so "com.example." gives "example".
  // Without one, the product name is used in lower case and without spaces.
  for (const Case& c : {Case{"com.example.racer", "X", "racer"},
                        Case{"com.example.", "X", "example"}, Case{"", "My Game", "mygame"},
                        Case{"...", "Big Run ", "bigrun"}, Case{"single", "X", "single"}}) {
    EXPECT_EQ(Core::GameNameFrom(c.package, c.product), c.expected) << c.package;
  }
}

TEST_F(CoreTest, InitialisationDerivesKeyAndWipesSecrets) {
  Core& core = Core::Instance();
  EXPECT_TRUE(core.securityOptions.cryptokey.empty());
  EXPECT_TRUE(core.securityOptions.salt.empty());
  EXPECT_EQ(Core::Salt().size(), 32u);
  EXPECT_EQ(Core::DeviceId().size(), 32u);
  EXPECT_FALSE(Core::BaseDeviceId().empty());
  // The key is the key text followed by the hashed salt.
  const auto& key = Core::CryptoKey();
  // Fatal, because the next line steps back 32 bytes from the end. More than 32 also means that
  // the key text itself is not empty.
  ASSERT_GT(key.size(), 32u);
  EXPECT_EQ(std::string(key.end() - 32, key.end()), Core::Salt());
  EXPECT_EQ(Core::GameName(), "zel");

  // Rebuilt identically on the next start.
  std::vector<uint8_t> first = key;
  // The key is held by reference, so a copy was taken before the instance goes.
  Core::instance.reset();
  EXPECT_EQ(Core::CryptoKey(), first);
}

TEST_F(CoreTest, ScramblingWrapsTheKeyAndUndoesExactly) {
  const size_t n = Core::CryptoKey().size();
  // Two full passes over the key and three bytes more, so the key index wraps twice.
  std::vector<uint8_t> data(n * 2 + 3);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 37);
  auto scrambled = Core::Encrypt(data);
  ASSERT_EQ(scrambled.size(), data.size());
  // Each byte is the sum of data and key byte modulo 256: 250 and 10 would give 4.
  for (size_t i = 0; i < data.size(); ++i)
    EXPECT_EQ(scrambled[i], static_cast<uint8_t>(data[i] + Core::CryptoKey()[i % n]));
  EXPECT_EQ(Core::Decrypt(scrambled), data);
  EXPECT_TRUE(Core::Encrypt(std::vector<uint8_t>{}).empty());
}

TEST_F(CoreTest, BuildKeyTurnsNonAsciiIntoQuestionMarks) {
  // The two UTF-8 bytes of one character become a single '?', so the replacement goes by character
  // and not by byte.
  auto key = Core::BuildKey("k\xc3\xa9y", "S");
  EXPECT_EQ(std::string(key.begin(), key.end()), "k?yS");
}
