/*
 * Checks how records declared with ZEL_RECORD are read from JSON text and written back. Reading
 * starts from an existing record: members named in the text replace its values, and the rest stay.
 * Text that fails to parse or to fit leaves the record as it was. Json::Parse takes limits for
 * nesting depth and text size, and both are tested at small values. Whole records are compared
 * through their JSON form.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/reflect/FieldVisitor.h"
#include "engine/reflect/Json.h"

using namespace Engine;

namespace {
struct Reward {
  enum class Kind { Gems = 0, Keys = 1 };
  Kind kind = Kind::Gems;
  int amount = 10;
  ZEL_RECORD(Reward, kind, amount)
};

struct Level {
  // Version, title, speed and jackpot have defaults other than zero or empty, so a kept default
  // can be told from a member that was cleared.
  int version = 2;
  std::string title = "untitled";
  float speed = 1.5f;
  bool jackpot = true;
  glm::vec3 gravity{0, -9.81f, 0};
  std::vector<Reward> rewards{Reward{}};
  std::map<std::string, int> counts{{"gems", 1}};
  ZEL_RECORD(Level, version, title, speed, jackpot, gravity, rewards, counts)
};
}  // namespace

TEST(RecordJsonTest, MissingMembersKeepDefaultsAndUnknownOnesAreIgnored) {
  struct Case {
    const char* text;
    std::function<void(const Level&)> check;
  };
  const Level fresh;
  const Case cases[] = {
      {"{}", [&](const Level& l) { EXPECT_EQ(nlohmann::json(l), nlohmann::json(fresh)); }},
      {R"({"title": "Hills", "extra": [1, 2], "nested": {"x": 1}})",
       [](const Level& l) {
         EXPECT_EQ(l.title, "Hills");
         EXPECT_EQ(l.version, 2);
         EXPECT_TRUE(l.jackpot);
       }},
      {R"({"rewards": [{"kind": 1}, {}]})",
       [](const Level& l) {
         // The text's array replaces the default list of one, so two elements result.
         ASSERT_EQ(l.rewards.size(), 2u);
         EXPECT_EQ(l.rewards[0].kind, Reward::Kind::Keys);
         EXPECT_EQ(l.rewards[0].amount, 10);  // a fresh element's default
         EXPECT_EQ(l.rewards[1].amount, 10);
       }},
      {R"({"gravity": [0, -20]})",
       [](const Level& l) { EXPECT_EQ(l.gravity, glm::vec3(0, -20, 0)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Level l;
    EXPECT_EQ(Json::ReadInto(c.text, l), "");
    c.check(l);
  }
}

TEST(RecordJsonTest, BadTextLeavesTheRecordUntouchedAndReportsWhy) {
  // The cases are a wrong member type, a wrong outermost type, text cut short, no text, and a
  // wrong type deep inside a list.
  for (const char* text : {R"({"speed": "fast"})", R"([1, 2])", R"({"title": )", "",
                           R"({"rewards": [{"amount": "x"}]})"}) {
    SCOPED_TRACE(text);
    Level l;
    l.title = "kept";
    EXPECT_NE(Json::ReadInto(text, l), "");
    EXPECT_EQ(l.title, "kept");
    // The last case fails inside rewards, so the list must not be left half filled or emptied.
    EXPECT_EQ(l.rewards.size(), 1u);
  }
  std::string deep(200, '[');
  Level l;
  EXPECT_NE(Json::ReadInto(deep, l), "");  // depth-capped, no crash
  // Well-formed text is refused for its depth alone, just past the cap, and accepted at it.
  auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  // nested(3) is "[[[]]]"; here the brackets balance, so depth is the only ground for refusal.
  JsonResult tooDeep = Json::Parse(nested(100001));
  EXPECT_FALSE(tooDeep.Ok());
  EXPECT_NE(tooDeep.error.find("deeper"), std::string::npos) << tooDeep.error;
  EXPECT_TRUE(tooDeep.value.is_null());
  EXPECT_FALSE(Json::Parse(nested(9), {8, 1024}).Ok());
  EXPECT_TRUE(Json::Parse(nested(8), {8, 1024}).Ok());
  // Brackets inside strings are not depth, and an escaped backslash does not hide the nesting
  // after the string it ends.
  EXPECT_TRUE(Json::Parse(R"(["[[[[[[[[[[ \" {{{{{{{{{"])", {2, 1024}).Ok());
  // The outer bracket counts too: 1 + 8 = 9 is over the limit of 8, while 1 + 7 below just fits.
  EXPECT_FALSE(Json::Parse(R"(["a\\", )" + nested(8) + "]", {8, 1024}).Ok());
  EXPECT_TRUE(Json::Parse(R"(["a\\", )" + nested(7) + "]", {8, 1024}).Ok());
  // Valid JSON after 2000 spaces, refused because its 2002 characters exceed the size limit of
  // 1024.
  JsonResult tooBig = Json::Parse(std::string(2000, ' ') + "{}", {8, 1024});
  EXPECT_FALSE(tooBig.Ok());
}

TEST(RecordJsonTest, WrittenRecordsReadBackEqual) {
  Level l;
  l.title = "Ü-bahn";
  l.rewards = {Reward{Reward::Kind::Keys, 3}};
  l.counts["keys"] = 4;
  Level back;
  // Emptied first, so that the rewards compared below can only have come from the text.
  back.rewards.clear();
  ASSERT_EQ(Json::ReadInto(Json::Write(l), back), "");
  EXPECT_EQ(nlohmann::json(back), nlohmann::json(l));
  EXPECT_EQ(nlohmann::json(l)["rewards"][0]["kind"], 1);  // enumerations are integers
}
