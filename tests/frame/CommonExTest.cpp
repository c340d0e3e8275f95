/*
 * Checks small helpers for text conversion, lists, rectangles and debug output. Conversions do not
 * throw on bad text but return a fallback chosen by the caller, and the list helpers do the same
 * for an empty or null list. The debug text depends on the kind of value, the nesting depth and
 * the length of the result.
 */
#include <gtest/gtest.h>

#include <map>

#include "frame/CommonEx.h"
#include "frame/DebugEx.h"
#include "frame/MathEx.h"

using namespace Lumora;

TEST(CommonExTest, TextConversions) {
  struct IntCase {
    const char* text;
    int expected;
  };
  // 9 is the fallback. Spaces around a number are accepted, but trailing letters, a fraction,
  // empty text or a value too large for an int give the fallback.
  for (IntCase c : {IntCase{"42", 42}, IntCase{" -7 ", -7}, IntCase{"+3", 3}, IntCase{"12ab", 9},
                    IntCase{"", 9}, IntCase{"1.5", 9}, IntCase{"99999999999", 9}})
    EXPECT_EQ(CommonEx::ToInt(c.text, 9), c.expected) << c.text;
  EXPECT_FLOAT_EQ(CommonEx::ToFloat("1.25"), 1.25f);
  EXPECT_FLOAT_EQ(CommonEx::ToFloat("x1", 4), 4);
  // Too large for a float, so the fallback comes back instead of infinity.
  EXPECT_FLOAT_EQ(CommonEx::ToFloat("1e999", 4), 4);
  for (const char* t : {"true", "TRUE", "True", "tRuE"}) EXPECT_TRUE(CommonEx::ToBoolean(t)) << t;
  // Case is ignored but spaces are not: "true " is false, although ToInt accepts " -7 ".
  for (const char* t : {"", "1", "yes", "true ", "truex"})
    EXPECT_FALSE(CommonEx::ToBoolean(t)) << t;
  // Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4.
  EXPECT_EQ(CommonEx::ToInt(2.5f), 2);
  EXPECT_EQ(CommonEx::ToInt(3.5f), 4);
  EXPECT_EQ(CommonEx::ToInt(-2.5f), -2);
  EXPECT_EQ(CommonEx::GetWithoutBOM("\xEF\xBB\xBFhi"), "hi");
  EXPECT_EQ(CommonEx::GetWithoutBOM(std::optional<std::string>()), "");
  EXPECT_TRUE(CommonEx::HasContent("abc", 3));
  EXPECT_FALSE(CommonEx::HasContent("ab", 3));
}

TEST(CommonExTest, ListHelpers) {
  std::vector<int> empty;
  EXPECT_EQ(CommonEx::RandomOne(empty, -1), -1);
  EXPECT_EQ(CommonEx::RandomOne<int>(nullptr, -2), -2);
  EXPECT_FALSE(CommonEx::LastOne(empty));
  std::vector<int> list{1, 2, 3, 4, 5, 6};
  EXPECT_EQ(CommonEx::LastOne(list), 6);
  // Two generators, because a shuffle advances the one it is given.
  Engine::Random a(7), b(7);
  std::vector<int> x = list, y = list;
  CommonEx::Shuffle(x, &a);
  CommonEx::Shuffle(y, &b);
  EXPECT_EQ(x, y);  // the same seed, the same order
  // Sorting must restore the list, which shows that no item was lost or doubled.
  std::sort(x.begin(), x.end());
  EXPECT_EQ(x, list);
  struct A {
    virtual ~A() = default;
  };
  struct B : A {};
  // The order matters: a derived type counts as its base, but not the reverse.
  EXPECT_TRUE((CommonEx::IsSameTypes<B, A>()));
  EXPECT_FALSE((CommonEx::IsSameTypes<A, B>()));
  glm::vec2 p = MathEx::RandomOnRectEdge(4, 2);
  // The rectangle is centred on the origin, so its edges lie at x = 2 and -2 and y = 1 and -1.
  EXPECT_TRUE(std::abs(p.x) == 2 || std::abs(p.y) == 1);
}

TEST(CommonExTest, DebugTextOfValuesCollectionsRecordsAndMaps) {
  EXPECT_EQ(DebugEx::GetStringDebug(nullptr), "[null]");
  EXPECT_EQ(DebugEx::GetStringDebug(5), "[5]");
  EXPECT_EQ(DebugEx::GetStringDebug("a"), "[a]");
  EXPECT_EQ(DebugEx::GetStringDebug(true), "[True]");
  EXPECT_EQ(DebugEx::GetStringDebug(std::string(1, '\0')), "[null]");
  EXPECT_EQ(DebugEx::GetStringDebug(nlohmann::json::array()), "{}");
  EXPECT_EQ(DebugEx::GetStringDebug(nlohmann::json{1, 2}), "{[1] [2]}");
  // nlohmann turns a list of pairs that start with a string into an object, while the plain list
  // above becomes an array.
  EXPECT_EQ(DebugEx::GetStringDebug(nlohmann::json{{"a", 1}, {"b", "x"}}), "{a[1] b[x]}");
  // Records below the last level show as empty braces.
  EXPECT_EQ(DebugEx::GetStringDebug(nlohmann::json{{"a", {{"b", {{"c", 1}}}}}}), "{a{b{c[1]}}}");
  EXPECT_EQ(DebugEx::GetStringDebug(nlohmann::json{{"a", {{"b", {{"c", {{"d", 1}}}}}}}}),
            "{a{b{c{}}}}");
  // std::map keeps its keys sorted, which fixes the order of the output.
  std::map<std::string, std::string> m{{"k1", "v1"}, {"k2", "v2"}};
  EXPECT_EQ(DebugEx::GetStringDebug(m), "{{Key[k1] Value[v1]} {Key[k2] Value[v2]}}");
  std::string longText(120, 'x');
  // A long result begins on a new line, unlike the short ones above.
  EXPECT_EQ(DebugEx::GetStringDebug(nlohmann::json{{"t", longText}}), "\n{t[" + longText + "]}");
}
