#include <optional>

#include "RaceFixture.h"
#include "game/race/PlayerBot.h"
#include "game/race/RaceWorld.h"
#include "game/race/press/PressRecord.h"

namespace RaceTest {

using Zel::Press;
using Zel::PressRecord;

TEST(PressRecord, TextFormKeepsTheOrderAndRefusesAnythingElse) {
  struct Case {
    const char* text;
    bool valid;
  };
  for (Case c :
       {Case{"", true}, Case{"d", true}, Case{"hu", true}, Case{"dudu", true}, Case{"s", true},
        Case{"x", false}, Case{"ds", false}, Case{"dudud", false}, Case{"ss", false}}) {
    const std::optional<PressRecord> r = PressRecord::FromText(c.text);
    EXPECT_EQ(r.has_value(), c.valid) << c.text;
    if (r) {
      EXPECT_EQ(r->ToText(), c.text);
    }
  }
  // A key bouncing between two steps: the hold and where the finger ended stay.
  PressRecord r;
  for (Press p : {Press::Hold, Press::Up, Press::Down, Press::Up, Press::Down}) r.Add(p);
  EXPECT_EQ(r.ToText(), "hud");
}

// Every runner's press records and states, step by step, through one race.
struct Trace {
  std::vector<std::vector<std::string>> presses;  // per runner, one record a step
  std::vector<std::vector<glm::vec3>> states;     // per runner, position and velocity a frame
  std::vector<std::vector<Zel::Player::StateMode>> modes;
};

class PressDrivers : public RaceFixture {
 protected:
  // Plays level 3 from seed 5: with the autopilot on the finger and the bots on their own, or,
  // given a trace, every runner from that trace's press records.
  Trace Play(const Trace* replay, int frames) {
    Zel::RaceWorld::Fresh();
    Random::SeedGlobal(5);
    Zel::RaceLauncher::EnsureRuntime();
    Zel::RaceLauncher::PrepareLevel(3, {});
    Zel::RaceLauncher::Start(replay == nullptr);
    Trace t;
    std::vector<Engine::Ref<Zel::Player>> runners;
    std::vector<size_t> next;
    for (int f = 0; f < frames; ++f) {
      if (runners.empty() && !Zel::Playground::players.empty()) {
        // Taken before their first step, in the order they were made.
        runners.assign(Zel::Playground::players.begin(), Zel::Playground::players.end());
        t.presses.resize(runners.size());
        t.states.resize(runners.size());
        t.modes.resize(runners.size());
        next.assign(runners.size(), 0);
        for (size_t i = 0; i < runners.size(); ++i) {
          runners[i]->OnPressed.Add(
              [&t, i](const PressRecord& r) { t.presses[i].push_back(r.ToText()); });
          if (replay)
            runners[i]->scripted = [replay, &next, i] {
              const auto& own = replay->presses[i];
              return next[i] < own.size() ? *PressRecord::FromText(own[next[i]++]) : PressRecord{};
            };
        }
      }
      Frames(1);
      for (size_t i = 0; i < runners.size(); ++i) {
        if (!runners[i]) continue;
        t.states[i].push_back(runners[i]->GetTransform().Position());
        t.states[i].push_back(runners[i]->CurrentVelocity());
        t.modes[i].push_back(runners[i]->State);
      }
    }
    for (auto& r : runners) {
      if (!r) continue;
      r->scripted = nullptr;
      r->OnPressed.Clear();
    }
    return t;
  }
};

TEST_F(PressDrivers, BotsAndTheFingerGiveRecordsThatPlayTheSameRunnersAgain) {
  const Trace driven = Play(nullptr, 1500);
  ASSERT_EQ(driven.presses.size(), 4u);
  // The finger (the autopilot's) and the bots really pressed, held and let go.
  for (size_t i = 0; i < driven.presses.size(); ++i) {
    std::string all;
    for (const auto& r : driven.presses[i]) all += r;
    for (char c : std::string("dhu"))
      EXPECT_NE(all.find(c), std::string::npos) << "runner " << i << " never gave " << c;
  }
  const auto& you = driven.states[0];  // position, velocity, position, ...
  EXPECT_GT(you[you.size() - 2].z, you.front().z + 50) << "the race moved on";

  const Trace replayed = Play(&driven, 1500);
  ASSERT_EQ(replayed.presses.size(), 4u);
  for (size_t i = 0; i < driven.presses.size(); ++i) {
    EXPECT_EQ(replayed.presses[i], driven.presses[i]) << "runner " << i;
    EXPECT_EQ(replayed.modes[i], driven.modes[i]) << "runner " << i;
    ASSERT_EQ(replayed.states[i].size(), driven.states[i].size());
    for (size_t k = 0; k < driven.states[i].size(); ++k)
      ASSERT_EQ(replayed.states[i][k], driven.states[i][k])
          << "runner " << i << " differs at frame " << k / 2;
  }
}

}  // namespace RaceTest
