/*
 * Exercises compiling, matching, searching, replacing and escaping with regular expressions. A
 * pattern that does not compile gives an empty result and, if asked for, an error text, so the
 * tests check the result before they use it. Texts above a length cap are refused at match time
 * with a logged error.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/util/Regex.h"

using namespace Engine;

TEST(RegexTest, MatchesWithOptions) {
  auto plain = Regex::Compile("b+ad");
  ASSERT_TRUE(plain);
  EXPECT_TRUE(plain->IsMatch("so bbad"));
  EXPECT_FALSE(plain->IsMatch("BAD"));

  // Between the letters the pattern allows non-word characters, digits, '|' and '_'. The closing
  // \b makes "badge" fail, since a 'g' follows the 'd'.
  auto icase = Regex::Compile(R"(\b(b+)([\W|\d|_]*)(a+)([\W|\d|_]*)(d+)\b)", {.ignoreCase = true});
  ASSERT_TRUE(icase);
  EXPECT_TRUE(icase->IsMatch("B..aa_d"));
  EXPECT_TRUE(icase->IsMatch("b_a-d"));
  EXPECT_FALSE(icase->IsMatch("badge"));

  auto lines = Regex::Compile("^two$", {.multiline = true});
  ASSERT_TRUE(lines);
  EXPECT_TRUE(lines->IsMatch("one\ntwo\nthree"));
  // Without multiline, ^ and $ hold only at the ends of the whole text.
  EXPECT_FALSE(Regex::Compile("^two$")->IsMatch("one\ntwo\nthree"));
}

TEST(RegexTest, FindsGroupsAndReplaces) {
  auto re = Regex::Compile(R"((\w+)@(\w+))");
  ASSERT_TRUE(re);
  auto m = re->First("mail ann@home and bob@work");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->position, 5u);
  EXPECT_EQ(m->value, "ann@home");
  // Group 0 is the whole match, so two pairs of brackets give three groups.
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
  // An unescaped dot would accept the X.
  EXPECT_FALSE(re->IsMatch("aXb*c+(d)[e]{2}^$|?\\/-"));
}

// The library matcher recurses per character: long texts must neither crash nor change results.
TEST(RegexTest, LongTextsMatchWithoutOverflowingTheStack) {
  // 60,000 characters overflowed an 8 MB stack; patterns that walk the text once keep it quick.
  const std::string text = std::string(60000, 'a') + "b";
  auto greedy = Regex::Compile(".*b");
  // The text holds no 'c', so the matcher has to walk the run of letters before it can fail.
  auto alternation = Regex::Compile("^(a|b)*c");
  ASSERT_TRUE(greedy && alternation);
  EXPECT_TRUE(greedy->IsMatch(text));
  EXPECT_FALSE(alternation->IsMatch(text));
  auto m = greedy->First(text);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->value.size(), text.size());
  EXPECT_EQ(greedy->All(text).size(), 1u);
  EXPECT_EQ(greedy->Replace(text, "x"), "x");

  // Past the cap the text is refused with an error and comes back unchanged.
  Log::SetStderr(false);
  int errors = 0;
  // The callback writes to a local counter, so it is removed before the test ends.
  const uint64_t cb = Log::AddCallback(
      [&](LogLevel l, const std::string&, const std::string&) { errors += l == LogLevel::Error; });
  const std::string huge(Regex::kMaxTextChars + 1, 'b');
  EXPECT_FALSE(greedy->IsMatch(huge));
  EXPECT_EQ(greedy->Replace(huge, "x"), huge);
  Log::RemoveCallback(cb);
  Log::SetStderr(true);
  // One error from IsMatch and one from Replace.
  EXPECT_EQ(errors, 2);
}
