#include <gtest/gtest.h>

#include "frame/CryptoFloat.h"
#include "frame/CryptoInt.h"

using namespace Lumora;

TEST(CryptoNumberTest, MaskedIntegerReadsBackAndIncrements) {
  CryptoInt seven = 7;
  EXPECT_EQ(seven.Value(), 7);
  EXPECT_EQ(static_cast<std::string>(seven), "7");
  EXPECT_EQ(seven.ToString(), "7");
  CryptoInt eight = ++seven;
  EXPECT_EQ(static_cast<int>(eight), 8);
  EXPECT_EQ(seven.Value(), 8);
  CryptoInt before = seven++;
  EXPECT_EQ(before.Value(), 8);
  EXPECT_EQ(seven.Value(), 9);
  for (int v : {0, -1, 1, INT32_MIN, INT32_MAX}) EXPECT_EQ(CryptoInt(v).Value(), v);
  CryptoInt max = INT32_MAX;
  EXPECT_EQ((++max).Value(), INT32_MIN);  // wraps like a plain 32-bit counter, no UB
}

TEST(CryptoNumberTest, StoredMembersDifferButReadBack) {
  nlohmann::json a = CryptoInt(7), b = CryptoInt(7);
  ASSERT_TRUE(a.contains("k") && a.contains("v") && a.contains("c"));
  EXPECT_EQ(a.size(), 3u);
  EXPECT_NE(a, b);
  EXPECT_EQ(a.get<CryptoInt>().Value(), 7);
  EXPECT_EQ(b.get<CryptoInt>().Value(), 7);
  EXPECT_TRUE(a.get<CryptoInt>().IsConsistent());

  nlohmann::json tampered = a;
  tampered["v"] = tampered["v"].get<int>() ^ 0x10;
  EXPECT_FALSE(tampered.get<CryptoInt>().IsConsistent());

  nlohmann::json f = CryptoFloat(1.5f), g = CryptoFloat(1.5f);
  ASSERT_TRUE(f.contains("key") && f.contains("value"));
  EXPECT_EQ(f.size(), 2u);
  EXPECT_NE(f, g);
  EXPECT_EQ(f.get<CryptoFloat>().Value(), 1.5f);
}

TEST(CryptoNumberTest, MaskedFloatReadsBackAndPrints) {
  for (float v : {0.0f, -0.0f, 0.1f, 1.5f, -3.25f, 1e30f}) EXPECT_EQ(CryptoFloat(v).Value(), v);
  EXPECT_EQ(CryptoFloat(1.5f).ToString(), "1.5");
  EXPECT_EQ(CryptoFloat(0.1f).ToString(), "0.1");
  float plain = CryptoFloat(2.0f);
  EXPECT_EQ(plain, 2.0f);
}
