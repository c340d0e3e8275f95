/*
 * Tests numbers that are held in masked form, in memory and as JSON. Equal values are stored
 * differently yet read back the same, and the integer type can tell when its stored members no
 * longer fit together. Reading from JSON reports numbers outside the range with an exception that
 * names the member.
 */
#include <gtest/gtest.h>

#include "frame/CryptoFloat.h"
#include "engine/reflect/JsonNumber.h"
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
  // The postfix form returns the old value, 8, while the number itself moves on to 9.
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
  // The stored members differ although both hold 7, so stored forms cannot be compared to see
  // whether two numbers are equal.
  EXPECT_NE(a, b);
  EXPECT_EQ(a.get<CryptoInt>().Value(), 7);
  EXPECT_EQ(b.get<CryptoInt>().Value(), 7);
  EXPECT_TRUE(a.get<CryptoInt>().IsConsistent());

  nlohmann::json tampered = a;
  // Flips one bit of "v" and leaves "k" and "c" alone. Reading still succeeds; only IsConsistent
  // reveals the change.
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

// Stored members come from files and the cloud: a number that does not fit 32 bits is an error
// naming the member, never a conversion with an undefined result.
TEST(CryptoNumberTest, OutOfRangeStoredMembersAreNamedErrors) {
  // A field name expects a range error for that member, an empty string expects a range error that
  // names none, and null expects the text to be read without an error.
  struct Case {
    const char* json;
    const char* field;  // empty: reads fine
  };
  // The limits are tested one step outside, such as -2147483649, and exactly on the edge, such as
  // 2147483647. The last case shows that a fraction and a missing "c" are accepted.
  const Case cases[] = {
      {R"({"k":1e300,"v":0,"c":0})", "k"},
      {R"({"k":0,"v":-2147483649,"c":0})", "v"},
      {R"({"k":0,"v":0,"c":4294967296})", "c"},
      {R"({"k":0,"v":0,"c":1e19})", "c"},
      {R"(21474836470)", ""},  // a plain number: no member to name
      {R"({"k":-2147483648,"v":2147483647,"c":0})", nullptr},
      {R"({"k":3.9,"v":0})", nullptr},
  };
  for (const Case& c : cases) {
    nlohmann::json j = nlohmann::json::parse(c.json);
    if (!c.field) {
      EXPECT_NO_THROW(j.get<CryptoInt>()) << c.json;
      continue;
    }
    try {
      (void)j.get<CryptoInt>();
      // Reached only if the read did not throw. An exception of another type is not caught here
      // and fails the test.
      ADD_FAILURE() << "no error for " << c.json;
    } catch (const Engine::JsonRangeError& e) {
      EXPECT_EQ(e.Field(), c.field) << c.json;
      EXPECT_NE(std::string(e.what()).find("out of range"), std::string::npos) << e.what();
    }
  }
  EXPECT_THROW(nlohmann::json::parse(R"({"key":1,"value":1e12})").get<CryptoFloat>(),
               Engine::JsonRangeError);
  EXPECT_THROW(nlohmann::json::parse("1e300").get<CryptoFloat>(), Engine::JsonRangeError);
  // A string is the wrong type rather than out of range, so an nlohmann exception is expected.
  EXPECT_THROW(nlohmann::json::parse(R"("seven")").get<CryptoInt>(), nlohmann::json::exception);
}
