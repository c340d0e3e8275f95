/*
 * Compares MD5 and Base64 results with known answers and checks that Base64 decoding refuses
 * malformed text instead of repairing it. A failed decode comes back as an empty optional, so the
 * tests check for a value before they use the bytes. Inputs with zero bytes are built with an
 * explicit length, since a plain literal would end at the zero.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/util/Base64.h"
#include "engine/util/Md5.h"

using namespace Engine;

TEST(Md5Test, KnownDigestsInBothCases) {
  struct Case {
    std::string text, lower;
  } cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
      {std::string("a\0b", 3), "70350f6027bce3713f6b76473084309b"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Md5::HexLower(c.text), c.lower) << c.text;
    std::string upper = c.lower;
    // toupper is undefined for negative char values, hence the cast to unsigned char.
    for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_EQ(Md5::HexUpper(c.text), upper) << c.text;
  }
}

TEST(Base64Test, EncodesAndDropsPaddingWhenDecoding) {
  // Every padding length, and bytes that are not text.
  struct Case {
    std::string bytes, text;
  } cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {std::string("\0\xff\xfe", 3), "AP/+"},
      {std::string("\xfb\xff", 2), "+/8="},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Base64::Encode(c.bytes), c.text);
    auto back = Base64::DecodeToString(c.text);
    ASSERT_TRUE(back.has_value()) << c.text;
    EXPECT_EQ(*back, c.bytes) << c.text;
  }
}

TEST(Base64Test, RejectsMalformedText) {
  for (const char* bad : {"Zg", "Zg=", "Z===", "Zm9v!A==", "Zm=v", "Zm9v\nZg==", " Zm8", "=Zm8"})
    EXPECT_FALSE(Base64::Decode(bad).has_value()) << bad;
}

TEST(Base64Test, RoundTripsEveryByteValue) {
  std::string all;
  for (int i = 0; i < 256; ++i) all.push_back(static_cast<char>(i));
  // 37 leaves 1 when divided by 3, so the lengths 0, 37, 74 and so on take the padding cases in
  // turn.
  for (size_t n = 0; n <= all.size(); n += 37) {
    auto back = Base64::DecodeToString(Base64::Encode(all.substr(0, n)));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, all.substr(0, n));
  }
}
