#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/race/Player.h"
#include "game/race/stats/PieceProbe.h"
#include "game/race/stats/RaceRecord.h"

namespace Zel {

class WaterPipe;

// Watches a race from outside the race code and fills its record: it polls every runner each
// physics step (position, speed, state, finish line, parachute, combo, HUD) and puts a probe
// beside every piece, gem and end-score zone of the track to learn who touched what.
class RaceObserver : public Engine::Component {
 public:
  // A runner at rest this long has stopped (finished runners hop, so they count at once).
  static constexpr double kRestSeconds = 2;
  // Measured from positions, so a runner carried by a water pipe is not at rest.
  static constexpr float kRestSpeed = 0.3f;
  // A runner with no floor below for this long, or this far past the end of the track, is lost.
  static constexpr double kLostSeconds = 3;
  static constexpr float kPastTheEnd = 30;
  static constexpr float kFloorReach = 1000;
  // Long rays are dear: the floor below is looked for every this many steps.
  static constexpr int kFloorCheckSteps = 10;

  RaceRecord record;

  // Watches the race the playground has laid; startSeconds is the race's start (game time).
  // The observer lives under the playground and goes with it.
  static RaceObserver* AttachToPlayground(double startSeconds);
  // Watches these runners (the player's first) on the track laid under track.
  void Begin(const std::vector<Player*>& runners, Engine::SceneObject* track, double startSeconds);
  // Closes what is still open (a canopy, a rest) at the race's end.
  void End();

  double Now() const;  // game seconds since the race started
  bool PlayerFinished() const;
  bool PlayerLost() const;
  // Every runner has finished or come to rest.
  bool AllStopped() const;
  // When the player's runner last made headway along the track.
  double LastHeadway() const { return headwayAt_; }

  // From the probes.
  void Touched(PieceProbe& probe, Player* runner);
  // From the runners' probes: a runner touched this collider.
  void RunnerTouched(Player* runner, Engine::Collider* other);

 private:
  struct Watch {
    Engine::Ref<Player> runner;
    bool wasEntered = false;
    bool wasFinished = false;
    bool canopyOpen = false;
    double canopySince = 0;
    bool wasOnCombo = false;
    bool wasFull = false;
    double restSince = -1;
    double noFloorSince = -1;
    int steps = 0;
    glm::vec3 lastPos{0};
    bool seen = false;
    size_t nextPiece = 0;
  };
  struct Laid {
    float z = 0;
    PieceKind kind = PieceKind::Spring;
  };
  struct Pipe {
    Engine::Ref<WaterPipe> pipe;
    Engine::Ref<Player> rider;
  };

  struct GemContact {
    int runner = 0;
    Engine::Ref<Engine::Component> gem;
  };

  // Every physics step, after its contact calls.
  Engine::Routine Watching();
  void Step();
  void SettleGems();
  int IndexOf(const Player* runner) const;
  void Probe(Engine::Component* watched, PieceProbe::Target target, PieceKind kind, int zone);
  void Poll(size_t i, double now);
  bool Stopped(size_t i, double now) const;

  std::vector<Watch> watches_;
  std::vector<Laid> laid_;  // by z
  std::vector<Pipe> pipes_;
  std::vector<float> zoneZ_;
  // Gems hide themselves when taken, so the runner's side tells who touched one; who took it
  // is settled once the step's contact calls are over.
  std::vector<GemContact> gemContacts_;
  std::vector<const Engine::Component*> gemsTaken_;
  float finishZ_ = 1e30f;
  float trackEnd_ = 1e30f;
  double start_ = 0;
  int crossings_ = 0;
  float headwayZ_ = 0;
  double headwayAt_ = 0;
};

}  // namespace Zel
