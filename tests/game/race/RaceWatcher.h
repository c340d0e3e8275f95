#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "game/data/info/PlayInfo.h"
#include "game/race/LevelEndEntery.h"
#include "game/race/Parachute.h"
#include "game/race/Player.h"
#include "game/race/Playground.h"

namespace RaceTest {

// Watches every runner of a race frame by frame: when and how high it crossed the finish line,
// when it finished and in which end-score zone, how long it hung under a canopy, whether a water
// pipe carried it. Read between frames; one watcher per race.
struct RaceWatcher {
  struct Runner {
    Engine::Ref<Zel::Player> p;
    bool bot = false;
    bool crossed = false;
    double crossedAt = -1;
    float crossHeight = 0;  // above the finish line's base
    float crossSpeed = 0;
    double finishedAt = -1;
    int zone = -1;  // score of the zone it finished in
    bool reachedEnd = false;
    glm::vec3 passedAt{0};  // where it first went past the line
    float crossFall = 0;    // vertical velocity at the line
    float landedAt = -1;    // distance past the line of the first touch down beyond the lip
    bool piped = false;
    double canopyFrom = -1;
    double longestCanopy = 0;
  };
  std::vector<Runner> runners;
  float finishZ = 0, finishBase = 0;
  struct Zone {
    int score;
    float z0, z1;
  };
  std::vector<Zone> zones;

  void Begin() {
    runners.clear();
    for (auto& p : Zel::Playground::players) {
      Runner r;
      r.p = p;
      r.bot = p && p->IsBot();
      runners.push_back(r);
    }
    zones.clear();
    if (auto* pg = Zel::Playground::instance.Get()) {
      for (auto* line : pg->GetSceneObject()->GetComponentsInChildren<Zel::LevelEndEntery>(true)) {
        auto* box = line->GetSceneObject()->GetComponent<Engine::BoxCollider>();
        finishZ = line->GetTransform().Position().z;
        finishBase =
            line->GetTransform().Position().y + (box ? box->Center().y - box->Size().y * 0.5f : 0);
      }
      for (auto* zone : pg->GetSceneObject()->GetComponentsInChildren<Zel::LevelEndScore>(true)) {
        auto* box = zone->GetSceneObject()->GetComponent<Engine::BoxCollider>();
        float z = zone->GetTransform().Position().z, half = box ? box->Size().z * 0.5f : 0;
        zones.push_back({zone->score, z - half, z + half});
      }
    }
  }

  void Frame() {
    double now = Engine::Time::TimeSinceStart();
    for (auto& r : runners) {
      Zel::Player* p = r.p.Get();
      if (!p) continue;
      glm::vec3 at = p->GetTransform().Position();
      if (at.z > finishZ + 1 && !r.reachedEnd) {
        r.reachedEnd = true;
        r.passedAt = at - glm::vec3(0, finishBase, finishZ);
      }
      if (!r.crossed && p->LevelEndEntered) {
        r.crossed = true;
        r.crossedAt = now;
        r.crossHeight = at.y - finishBase;
        r.crossSpeed = p->CurrentVelocity().z;
        r.crossFall = p->CurrentVelocity().y;
      }
      if (r.finishedAt < 0 && p->State == Zel::Player::StateMode::Finished) {
        r.finishedAt = now;
        for (const Zone& z : zones)
          if (at.z >= z.z0 - 0.5f && at.z <= z.z1 + 0.5f) r.zone = z.score;
      }
      if (r.crossed && r.landedAt < 0 && p->isGrounded && at.z > finishZ + 12)
        r.landedAt = at.z - finishZ;
      if (p->rigid && p->rigid->IsKinematic()) r.piped = true;
      // Finished runners hop in place; a canopy left open then holds nobody up.
      bool open = p->parachute && p->parachute->state == Zel::Parachute::StateMode::Open &&
                  r.finishedAt < 0;
      if (open && r.canopyFrom < 0) r.canopyFrom = now;
      if (!open && r.canopyFrom >= 0) r.canopyFrom = -1;
      if (r.canopyFrom >= 0) r.longestCanopy = std::max(r.longestCanopy, now - r.canopyFrom);
    }
  }

  bool AllFinished() const {
    for (const auto& r : runners)
      if (r.p && r.finishedAt < 0) return false;
    return true;
  }
  double LastFinish() const {
    double last = 0;
    for (const auto& r : runners) last = std::max(last, r.finishedAt);
    return last;
  }

  std::string Json(int level, uint64_t seed) const {
    std::string s =
        fmt::format("{{\"level\":{},\"seed\":{},\"rank\":{},\"jackpot\":{},", level, seed,
                    Zel::PlayInfo::stats.rank, Zel::Playground::jackPot ? "true" : "false");
    s += "\"roads\":[";
    for (size_t i = 0; i < Zel::PlayInfo::level.roads.size(); ++i)
      s += (i ? "," : "") + std::to_string(Zel::PlayInfo::level.roads[i]);
    s += "],\"runners\":[";
    for (size_t i = 0; i < runners.size(); ++i) {
      const Runner& r = runners[i];
      s += fmt::format(
          "{}{{\"bot\":{},\"crossed\":{},\"end\":{},\"crossedAt\":{:.2f},\"h\":{:.1f},\"vz\":{:.1f}"
          ","
          "\"finishedAt\":{:.2f},\"zone\":{},\"piped\":{},\"canopy\":{:.2f},\"passed\":[{:.1f},{:."
          "1f},{:.1f}]}}",
          i ? "," : "", r.bot, r.crossed, r.reachedEnd, r.crossedAt, r.crossHeight, r.crossSpeed,
          r.finishedAt, r.zone, r.piped, r.longestCanopy, r.passedAt.x, r.passedAt.y, r.passedAt.z);
    }
    return s + "]}";
  }
};

}  // namespace RaceTest
