/*
 * Checks the data records the game reads as text: a keyframe curve, a velocity rule, the
 * downloaded and the built-in model, and the server addresses. Records go through the JSON reader
 * and are judged by what a caller then sees: defaults kept, values replaced, errors returned as a
 * non-empty string. Nothing here runs inside a game context, so a case that touches process-wide
 * state, such as the device clock, has to put it back itself.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/reflect/Json.h"
#include "frame/DeviceClock.h"
#include "game/data/model/DynamicModel.h"
#include "game/data/model/ServerUrls.h"
#include "game/data/model/StaticModel.h"

using namespace Zel;
using namespace Zel::Model;

namespace {
Curve Keys(std::initializer_list<Curve::Key> keys) {
  Curve c;
  c.keys = keys;
  return c;
}
}  // namespace

TEST(CurveTest, HermiteBetweenKeysClampedOutside) {
  struct Case {
    const char* what;
    Curve curve;
    float x;
    float expected;
  };
  const Curve line = Keys({{0, 0, 1, 1}, {1, 1, 1, 1}});
  // With zero slopes the curve is 10 * (3t² - 2t³), where t is the share of the gap covered. At x
  // = 0.5 the gap of 2 gives t = 0.25, so 10 * (0.1875 - 0.03125) = 1.5625, below the 2.5 of a
  // straight line.
  const Curve flat = Keys({{0, 0, 0, 0}, {2, 10, 0, 0}});
  const Case cases[] = {
      {"no keys", Curve{}, 3, 0},
      {"one key", Keys({{5, 7, 0, 0}}), -100, 7},
      {"before first", line, -1, 0},
      {"after last", line, 9, 1},
      {"linear slopes give a line", line, 0.25f, 0.25f},
      {"flat slopes ease: midpoint", flat, 1, 5},
      {"flat slopes ease: quarter", flat, 0.5f, 10 * (3 * 0.0625f - 2 * 0.015625f)},
      {"on a key", Keys({{0, 1, 0, 0}, {1, 4, 0, 0}, {2, 2, 0, 0}}), 1, 4},
      {"out of order keys", Keys({{2, 10, 0, 0}, {0, 0, 0, 0}}), 1, 5},
      {"slope scales with the gap", Keys({{0, 0, 0, 2}, {2, 0, 0, 0}}), 1, 0.5f},
  };
  for (const Case& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.x), c.expected, 1e-4f) << c.what;
}

TEST(CurveTest, ReadsItsTextForm) {
  Curve c;
  ASSERT_EQ(
      Engine::Json::ReadInto(
          R"({"keys":[{"time":1,"value":5,"inTangent":0.5,"outTangent":0.5},{"time":30,"value":12}]})",
          c),
      "");
  ASSERT_EQ(c.keys.size(), 2u);
  EXPECT_FLOAT_EQ(c.keys[0].inTangent, 0.5f);
  EXPECT_FLOAT_EQ(c.keys[1].outTangent, 0);
  Curve back;
  ASSERT_EQ(Engine::Json::ReadInto(Engine::Json::Write(c), back), "");
  // 15 lies between the two keys, so times, values and tangents all have to survive the round
  // trip.
  EXPECT_FLOAT_EQ(back.Evaluate(15), c.Evaluate(15));
}

TEST(ForceVelocityTest, OnlyExactlyMinusOneKeepsAComponent) {
  ForceVelocity f;
  f.addVelocity = {1, 2, 3};
  // Each component is judged alone, and 0 is a real target, not a mark for "leave as it is".
  f.setTo = {-1, -1.0001f, 0};
  const glm::vec3 v = f.ApplyVelocity({10, 10, 10}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {2, 1, 1});
  EXPECT_FLOAT_EQ(v.x, 12);        // kept, after adding right * 1 * factor 2
  EXPECT_FLOAT_EQ(v.y, -1.0001f);  // replaced although very close to -1
  EXPECT_FLOAT_EQ(v.z, 0);
}

TEST(DynamicModelTest, DefaultsAndPartialText) {
  DynamicModel m;
  EXPECT_EQ(m.rewards.levelEndPrizes, (std::vector<int32_t>{40, 30, 20, 10}));
  EXPECT_EQ(m.adPlaces.cinema.name, "cinema");
  EXPECT_EQ(m.adPlaces.cinema.type, Infrastructure::Ad::Type::Rewarded);
  EXPECT_EQ(m.adPlaces.cinema.active, (std::vector<int32_t>{1}));
  EXPECT_FLOAT_EQ(m.gameplay.character.parachute.force.y, 10);
  // All three at -1 means a booster keeps the whole velocity unless its text says otherwise.
  EXPECT_EQ(m.gameplay.booster.setTo, glm::vec3(-1, -1, -1));

  // Vectors and colours come as objects in the downloaded text; unknown keys are ignored.
  DynamicModel d;
  const std::string text = R"({"combo":{"count":120,"fullColor":{"r":0,"g":1,"b":0,"a":1}},
      "gameplay":{"waterPipe":{"releaseSpeed":{"x":1,"y":3,"z":12}}},"unknown":{"a":1},
      "adPlaces":{"cinema":{"type":1,"name":"cinema","reward":50,"active":[0,1]}}})";
  ASSERT_EQ(Engine::Json::ReadInto(text, d), "");
  EXPECT_EQ(d.combo.count, 120);
  // The text has a combo object without this key, so filling a nested record must not reset its
  // other fields.
  EXPECT_FLOAT_EQ(d.combo.increaseSpeed, 50);
  EXPECT_EQ(d.combo.fullColor, glm::vec4(0, 1, 0, 1));
  EXPECT_EQ(d.gameplay.waterPipe.releaseSpeed, glm::vec3(1, 3, 12));
  EXPECT_FLOAT_EQ(d.gameplay.waterPipe.magnetDuration, 0.5f);
  EXPECT_EQ(d.adPlaces.cinema.reward, 50);
  // The list replaces the default {1}; appending would give {1, 0, 1}.
  EXPECT_EQ(d.adPlaces.cinema.active, (std::vector<int32_t>{0, 1}));

  // What we write we read back.
  DynamicModel again;
  ASSERT_EQ(Engine::Json::ReadInto(Engine::Json::Write(d), again), "");
  // Comparing the written text covers every written field without naming each one.
  EXPECT_EQ(Engine::Json::Write(again), Engine::Json::Write(d));
}

TEST(DynamicModelTest, BadTextLeavesTheRecordUntouched) {
  // The brackets balance, so nesting depth is the strain here: the reader has to return an error,
  // not recurse until the stack runs out.
  const std::string deep = std::string(10000, '[') + std::string(10000, ']');
  const std::string bad[] = {"not json", R"({"combo":{"count":"many"}})", R"({"rewards":5})",
                             R"([1,2])", deep};
  for (const std::string& text : bad) {
    DynamicModel m;
    // A marker value: a reader that fills fields before it finds the error, or resets the record,
    // would change it.
    m.combo.count = 7;
    EXPECT_NE(Engine::Json::ReadInto(text, m), "") << text.substr(0, 40);
    EXPECT_EQ(m.combo.count, 7);
  }
}

TEST(StaticModelTest, HeightIsNeverRead) {
  StaticModel s;
  ASSERT_EQ(
      Engine::Json::ReadInto(R"({"character":{"height":{"withFeet":9},"finishedJumpMin":1}})", s),
      "");
  // The 9 in the text is skipped without an error, while its sibling key below is read.
  EXPECT_FLOAT_EQ(s.character.height.withFeet, 2.1f);
  EXPECT_FLOAT_EQ(s.character.finishedJumpMin, 1);
}

TEST(ServerUrlsTest, Addresses) {
  ServerUrls u{"https://cfg.test/", "https://cfg.test/ads/crossvideoads.txt"};
  EXPECT_EQ(u.ConfigUrl("racer", 3, 42), "https://cfg.test/racer/3/config.txt?42");
  EXPECT_EQ(u.CrossAdsUrl(42), "https://cfg.test/ads/crossvideoads.txt?42");
  // Today is far more than 2000 years of ticks after year 1.
  EXPECT_GT(LocalTicksNow(), 2000LL * 365 * 24 * 3600 * 10000000LL);
  // The ticks follow the device clock, so a pinned clock gives repeatable addresses.
  const int64_t pinned = 1'700'000'000;
  Lumora::DeviceClock::Pin(pinned);
  // The offset is asked for at the pinned moment, so the check holds in any time zone and on
  // either side of a daylight saving change.
  const int64_t local = pinned + Lumora::DeviceClock::UtcOffsetSeconds(pinned);
  EXPECT_EQ(LocalTicksNow(), (62135596800LL + local) * 10000000LL);
  // The pin is process-wide and would otherwise stay for later tests.
  Lumora::DeviceClock::Pin(std::nullopt);
}
