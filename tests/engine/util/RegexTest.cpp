#include <gtest/gtest.h>

#include "engine/util/Regex.h"

using namespace Engine;

TEST(RegexTest, MatchesWithOptions) {
  auto plain = Regex::Compile("b+ad");
  ASSERT_TRUE(plain);
  EXPECT_TRUE(plain->IsMatch("so bbad"));
  EXPECT_FALSE(plain->IsMatch("BAD"));

  auto icase = Regex::Compile(R"(\b(b+)([\W|\d|_]*)(a+)([\W|\d|_]*)(d+)\b)", {.ignoreCase = true});
  ASSERT_TRUE(icase);
  EXPECT_TRUE(icase->IsMatch("B..aa_d"));
  EXPECT_TRUE(icase->IsMatch("b_a-d"));
  EXPECT_FALSE(icase->IsMatch("badge"));

  auto lines = Regex::Compile("^two$", {.multiline = true});
  ASSERT_TRUE(lines);
  EXPECT_TRUE(lines->IsMatch("one\ntwo\nthree"));
  EXPECT_FALSE(Regex::Compile("^two$")->IsMatch("one\ntwo\nthree"));
}

TEST(RegexTest, FindsGroupsAndReplaces) {
  auto re = Regex::Compile(R"((\w+)@(\w+))");
  ASSERT_TRUE(re);
  auto m = re->First("mail ann@home and bob@work");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->position, 5u);
  EXPECT_EQ(m->value, "ann@home");
  ASSERT_EQ(m->groups.size(), 3u);
  EXPECT_EQ(m->groups[2], "home");
  EXPECT_EQ(re->All("ann@home and bob@work").size(), 2u);
  EXPECT_FALSE(re->First("nobody"));
  EXPECT_EQ(re->Replace("ann@home and bob@work", "$2:$1"), "home:ann and work:bob");
  EXPECT_EQ(re->Replace("nothing here", "x"), "nothing here");
}

TEST(RegexTest, BadPatternIsAnErrorValue) {
  std::string error;
  EXPECT_FALSE(Regex::Compile("(unclosed", {}, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(Regex::Compile("[z-a]"));
}

TEST(RegexTest, EscapedTextMatchesOnlyItself) {
  const std::string literal = R"(a.b*c+(d)[e]{2}^$|?\/-)";
  auto re = Regex::Compile("^" + Regex::Escape(literal) + "$");
  ASSERT_TRUE(re) << Regex::Escape(literal);
  EXPECT_TRUE(re->IsMatch(literal));
  EXPECT_FALSE(re->IsMatch("aXb*c+(d)[e]{2}^$|?\\/-"));
}
