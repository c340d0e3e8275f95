/*
 * Builds the record of one race by looking on from outside. Begin lists the runners and the
 * track's pieces, hangs probes on them and starts a routine that calls Step after a physics step.
 * Contacts reach Touched and RunnerTouched from the probes, while Poll reads the runners' own
 * state and turns changes in it into counts and times. A runner's index is the same in watches_
 * and record.runners, with the player's at 0, and the player queries rely on that. End must run
 * last: it settles what is still open and fills in the stop times.
 */
#include "game/race/stats/RaceObserver.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsLayers.h"
#include "game/data/Config.h"
#include "game/data/info/PlayInfo.h"
#include "game/race/LevelEndEntery.h"
#include "game/race/Parachute.h"
#include "game/race/Pickups.h"
#include "game/race/PlayerCombo.h"
#include "game/race/PlayerHUD.h"
#include "game/race/Playground.h"
#include "game/race/Road.h"
#include "game/race/pieces/Booster.h"
#include "game/race/pieces/Effector.h"
#include "game/race/pieces/IgnoreInput.h"
#include "game/race/pieces/MassModifier.h"
#include "game/race/pieces/Obstacle.h"
#include "game/race/pieces/Spring.h"
#include "game/race/pieces/WaterPipe.h"

namespace Zel {

namespace {
// Headway that counts as progress for the stall check.
constexpr float kHeadway = 0.5f;

// The first number in an object's name ("Player_7" is hero 7), or -1.
int NumberIn(const std::string& name) {
  for (size_t i = 0; i < name.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(name[i]))) continue;
    // Digits are read up to the first character that is not one, so "Bot_12_3" gives 12 and the 3
    // is ignored.
    int v = 0;
    while (i < name.size() && std::isdigit(static_cast<unsigned char>(name[i])))
      v = v * 10 + (name[i++] - '0');
    return v;
  }
  return -1;
}
}  // namespace

RaceObserver* RaceObserver::AttachToPlayground(double startSeconds) {
  Playground* ground = Playground::instance.Get();
  if (!ground) return nullptr;
  Engine::SceneObject* holder =
      Engine::SceneObject::Create("RaceObserver", ground->GetSceneObject());
  holder->SetHidden(true);
  auto* o = holder->AddComponent<RaceObserver>();
  // The playground's list is sorted by distance already; at the start the lines stand side by
  // side, line 0 (the player's) furthest to the right.
  std::vector<Player*> runners;
  for (auto& p : Playground::players)
    if (p) runners.push_back(p.Get());
  // Runners that are not bots go first whatever their x, because index 0 is read as the player's
  // runner throughout. The bots follow from the greatest x to the least, and a runner's place in
  // this order becomes its line number.
  std::stable_sort(runners.begin(), runners.end(), [](Player* a, Player* b) {
    if (a->IsBot() != b->IsBot()) return !a->IsBot();
    return a->GetTransform().Position().x > b->GetTransform().Position().x;
  });
  o->Begin(runners, ground->GetSceneObject(), startSeconds);
  return o;
}

void RaceObserver::Probe(Engine::Component* watched, PieceProbe::Target target, PieceKind kind,
                         int zone) {
  // The probe goes on the watched component's own object, so it gets that object's contact calls.
  // The fields are set after the component is added, so a probe must not need them at creation.
  auto* probe = watched->GetSceneObject()->AddComponent<PieceProbe>();
  probe->target = target;
  probe->kind = kind;
  probe->zone = zone;
  probe->watched = watched;
  probe->observer = this;
}

// Fills the lists by appending, so it is meant for one call per observer. The order inside matters
// little to the routine but much to the lists: runners first, then pieces, then the sort by z that
// Poll needs.
void RaceObserver::Begin(const std::vector<Player*>& runners, Engine::SceneObject* track,
                         double startSeconds) {
  start_ = startSeconds;
  // Watching waits for a physics step before its first Step, so it can be started here while the
  // lists are still empty.
  StartRoutine(Watching());
  for (size_t i = 0; i < runners.size(); ++i) {
    Watch w;
    w.runner = runners[i];
    watches_.push_back(w);
    RunnerRecord r;
    r.line = static_cast<int>(i);
    r.bot = runners[i]->IsBot();
    // A bot's hero is read from its object's name and is -1 when the name has no digit; the
    // player's comes from the play info.
    r.hero = r.bot ? NumberIn(runners[i]->GetSceneObject()->Name()) : PlayInfo::heroId;
    record.runners.push_back(r);
  }
  // Headway is measured from where the player's runner stands now, so a start far from z 0 does
  // not count as progress.
  if (!watches_.empty() && watches_[0].runner)
    headwayZ_ = watches_[0].runner->GetTransform().Position().z;

  for (Engine::Transform* child : track->GetTransform().Children())
    if (child->GetSceneObject()->GetComponent<Road>())
      record.sections.push_back(child->GetSceneObject()->Name());

  // Takes any piece type, as it needs only the transform. It keeps the piece's z for the passing
  // check and counts the piece under its kind in the record.
  auto lay = [&](auto* piece, PieceKind kind) {
    laid_.push_back({piece->GetTransform().Position().z, kind});
    ++record.laid[static_cast<size_t>(kind)];
  };
  for (auto* p : track->GetComponentsInChildren<Spring>()) {
    lay(p, PieceKind::Spring);
    Probe(p, PieceProbe::Target::Piece, PieceKind::Spring, -1);
  }
  for (auto* p : track->GetComponentsInChildren<Booster>()) {
    lay(p, PieceKind::Booster);
    Probe(p, PieceProbe::Target::Piece, PieceKind::Booster, -1);
  }
  for (auto* p : track->GetComponentsInChildren<WaterPipe>()) {
    // Rides are read from the pipe itself: it may catch a runner by other means than a trigger.
    lay(p, PieceKind::WaterPipe);
    // The rider starts empty, so the first runner seen in the pipe counts as a new ride.
    pipes_.push_back({p, nullptr});
  }
  for (auto* p : track->GetComponentsInChildren<MassModifier>()) {
    lay(p, PieceKind::MassModifier);
    Probe(p, PieceProbe::Target::Piece, PieceKind::MassModifier, -1);
  }
  for (auto* p : track->GetComponentsInChildren<IgnoreInput>()) {
    lay(p, PieceKind::IgnoreInput);
    Probe(p, PieceProbe::Target::Piece, PieceKind::IgnoreInput, -1);
  }
  for (auto* p : track->GetComponentsInChildren<Obstacle>()) {
    lay(p, PieceKind::Obstacle);
    Probe(p, PieceProbe::Target::Piece, PieceKind::Obstacle, -1);
  }
  for (auto* p : track->GetComponentsInChildren<Effector>()) {
    lay(p, PieceKind::Effector);
    Probe(p, PieceProbe::Target::Piece, PieceKind::Effector, -1);
  }
  // Poll walks this list with one forward cursor per runner, which works only if the pieces are in
  // order of z. They were added kind by kind, so they must be sorted here.
  std::stable_sort(laid_.begin(), laid_.end(),
                   [](const Laid& a, const Laid& b) { return a.z < b.z; });

  record.gemsLaid = static_cast<int>(track->GetComponentsInChildren<GemBase>().size());
  // The kind is only a filler here: Touched returns for a Runner target before it looks at the
  // kind.
  for (auto& w : watches_)
    if (w.runner) Probe(w.runner.Get(), PieceProbe::Target::Runner, PieceKind::Spring, -1);
  trackEnd_ = Road::distance;
  // The line nearest the start wins. With no line on the track finishZ_ keeps its huge first
  // value, so no position counts as past it.
  for (auto* line : track->GetComponentsInChildren<LevelEndEntery>())
    finishZ_ = std::min(finishZ_, line->GetTransform().Position().z);
  auto zones = track->GetComponentsInChildren<LevelEndScore>();
  std::stable_sort(zones.begin(), zones.end(), [](LevelEndScore* a, LevelEndScore* b) {
    return a->GetTransform().Position().z < b->GetTransform().Position().z;
  });
  // The index given to the probe is the zone's place in both record.zones and zoneZ_, so the two
  // must be filled together and in this sorted order.
  for (size_t i = 0; i < zones.size(); ++i) {
    record.zones.push_back(zones[i]->score);
    zoneZ_.push_back(zones[i]->GetTransform().Position().z);
    Probe(zones[i], PieceProbe::Target::Zone, PieceKind::Spring, static_cast<int>(i));
  }
}

double RaceObserver::Now() const {
  return Engine::Time::TimeSinceStart() - start_;
}

int RaceObserver::IndexOf(const Player* runner) const {
  for (size_t i = 0; i < watches_.size(); ++i)
    if (watches_[i].runner.Get() == runner) return static_cast<int>(i);
  return -1;
}

// Credits a contact to a runner. Contacts from runners that are not being watched are dropped, and
// a landing in a zone sets the zone and its score instead of a touch count.
void RaceObserver::Touched(PieceProbe& probe, Player* runner) {
  int i = IndexOf(runner);
  if (i < 0) return;
  RunnerRecord& r = record.runners[static_cast<size_t>(i)];
  switch (probe.target) {
    case PieceProbe::Target::Runner:
      return;
    case PieceProbe::Target::Zone:
      // The first zone a runner lands in is the one that counts.
      if (r.zone < 0) {
        r.zone = probe.zone;
        r.zoneScore = record.zones[static_cast<size_t>(probe.zone)];
      }
      return;
    case PieceProbe::Target::Piece:
      break;
  }
  if (probe.kind == PieceKind::Effector) {
    // An effector acts once, on a runner it accepts, and then removes itself.
    Engine::Component* effector = probe.watched.Get();
    // The probe hears the contact after the effector did, so an effector that is gone, being
    // destroyed or marked for it has acted. One still in place turned the runner down, and the
    // contact is not counted.
    bool acted = !effector || effector->IsDestroying() || Engine::World::Get().IsMarked(effector);
    // Several contacts may arrive before the effector is really gone; the flag lets only the first
    // through.
    if (probe.counted || !acted) return;
    probe.counted = true;
  }
  ++r.touched[static_cast<size_t>(probe.kind)];
}

// Only queues the contact. Whether the gem was really taken can't be told until SettleGems looks
// at its done flag.
void RaceObserver::RunnerTouched(Player* runner, Engine::Collider* other) {
  int i = IndexOf(runner);
  if (i < 0 || !other) return;
  if (auto* gem = other->GetSceneObject()->GetComponent<GemBase>())
    gemContacts_.push_back({i, gem});
}

void RaceObserver::SettleGems() {
  // In the order the contacts came: the first runner to touch a gem took it.
  for (auto& c : gemContacts_) {
    // The cast gives null for an empty reference, so a gem that no longer exists is skipped.
    auto* gem = dynamic_cast<GemBase*>(c.gem.Get());
    // A gem touched but not taken loses this contact; a later touch queues a new one.
    if (!gem || !gem->done) continue;
    // A gem counts once in the race. If runners 2 and 0 touch it in that order within a step,
    // runner 2 gets it and runner 0's contact stops here.
    if (std::find(gemsTaken_.begin(), gemsTaken_.end(), gem) != gemsTaken_.end()) continue;
    gemsTaken_.push_back(gem);
    ++record.runners[static_cast<size_t>(c.runner)].gems;
  }
  gemContacts_.clear();
}

// Lost runners never stop in the game, but there is nothing more to watch.
bool RaceObserver::Stopped(size_t i, double now) const {
  const Watch& w = watches_[i];
  // A runner whose object is gone counts as stopped, or AllStopped could never become true.
  if (!w.runner) return true;
  if (w.runner->State == Player::StateMode::Finished || record.runners[i].lost) return true;
  // restSince is -1 while the runner moves. With rest begun at 10.0 s, the runner counts as
  // stopped from 12.0 s on.
  return w.restSince >= 0 && now - w.restSince >= kRestSeconds;
}

bool RaceObserver::PlayerFinished() const {
  return !record.runners.empty() && record.runners[0].finishSeconds >= 0;
}

bool RaceObserver::PlayerLost() const {
  return !record.runners.empty() && record.runners[0].lost;
}

// With no runners at all this is true.
bool RaceObserver::AllStopped() const {
  double now = Now();
  for (size_t i = 0; i < watches_.size(); ++i)
    if (!Stopped(i, now)) return false;
  return true;
}

// Reads one runner's state and compares it with what its Watch remembers from the poll before.
// Events such as a crossing, a finish or a canopy opening are found as changes between two polls,
// so each remembered flag must be updated after its comparison.
void RaceObserver::Poll(size_t i, double now) {
  Watch& w = watches_[i];
  RunnerRecord& r = record.runners[i];
  Player* p = w.runner.Get();
  if (!p) return;
  glm::vec3 pos = p->GetTransform().Position();
  glm::vec3 vel = p->rigid ? p->rigid->Velocity() : glm::vec3(0);
  r.endPosition = pos;
  r.maxZ = std::max(r.maxZ, pos.z);
  // A fast runner may pass several pieces in one step. With pieces at z 10, 12 and 30, a move from
  // 9 to 13 counts two and leaves the cursor on the third. The cursor never goes back, so a runner
  // that rolls back and comes again is not counted twice.
  while (w.nextPiece < laid_.size() && pos.z > laid_[w.nextPiece].z)
    ++r.passed[static_cast<size_t>(laid_[w.nextPiece++].kind)];
  // Past the line over the track, that is: a runner off the track that slides on below it has
  // not reached the end.
  if (pos.z > finishZ_ && !r.lost && w.noFloorSince < 0) r.reachedEnd = true;

  // wasEntered is never cleared, so time, rank, speed and height are those of the first crossing.
  if (p->LevelEndEntered && !w.wasEntered) {
    w.wasEntered = true;
    r.crossed = true;
    r.reachedEnd = true;
    r.crossSeconds = now;
    // The counter is shared by all runners. Two that cross within the same step are ranked by
    // their index, as Step polls them in that order.
    r.crossRank = ++crossings_;
    r.crossSpeed = glm::length(vel);
    Engine::RaycastHit hit;
    // If the ray finds no floor within 500 units, crossHeight stays 0.
    if (Engine::Physics::Raycast(pos, {0, -1, 0}, hit, 500.0f,
                                 Engine::PhysicsLayers::GetMask({"Floor"})))
      r.crossHeight = hit.distance;
  }

  const bool finished = p->State == Player::StateMode::Finished;
  if (finished && !w.wasFinished) {
    r.finishSeconds = now;
    r.reachedEnd = true;
    if (r.zone < 0 && !zoneZ_.empty()) {
      // No zone told of the landing: take the one nearest along the track.
      size_t best = 0;
      // With zones at z 100, 110 and 120 and a runner at 113, the distances are 13, 3 and 7, so
      // zone 1 is taken. On a tie the earlier zone stays, as the comparison is strict.
      for (size_t k = 1; k < zoneZ_.size(); ++k)
        if (std::abs(zoneZ_[k] - pos.z) < std::abs(zoneZ_[best] - pos.z)) best = k;
      r.zone = static_cast<int>(best);
      r.zoneScore = record.zones[best];
    }
  }
  w.wasFinished = finished;

  const bool open = p->parachute && p->parachute->state == Parachute::StateMode::Open;
  // Opening starts the clock and closing compares the span with the longest so far. A canopy still
  // open at the race's end is measured in End.
  if (open && !w.canopyOpen) {
    ++r.parachutes;
    w.canopySince = now;
  } else if (!open && w.canopyOpen) {
    r.longestCanopy = std::max(r.longestCanopy, now - w.canopySince);
  }
  w.canopyOpen = open;

  if (PlayerCombo* c = p->combo.Get()) {
    // The floor of 1 keeps the division below valid when the configured count is 0. With a count
    // of 20, a value of 15 gives 0.75.
    const float count = static_cast<float>(std::max(1, Config::Combo().count));
    r.comboMax = std::max(r.comboMax, c->value / count);
    const bool full = c->value >= count;
    // Counts the moment the gauge becomes full, not the steps it stays so; it must drop below full
    // before it can count again.
    if (full && !w.wasFull) ++r.comboFills;
    if (c->isOnCombo && !w.wasOnCombo) ++r.comboFires;
    w.wasFull = full;
    w.wasOnCombo = c->isOnCombo;
  }
  PlayerHUD* hud = p->playerUI ? p->playerUI.Get() : p->combo ? p->combo->playerUI.Get() : nullptr;
  if (hud) {
    r.hudCombo = std::max(r.hudCombo, hud->comboPercent);
    // A rank of 0 or less is passed over, so the last real rank shown is kept.
    if (hud->lastRank > 0) r.rank = hud->lastRank;
  }

  // The counter moves only while the runner is neither finished nor lost. At a step of 0.02 s the
  // floor is looked for every 0.2 s.
  if (!finished && !r.lost && w.steps++ % kFloorCheckSteps == 0) {
    Engine::RaycastHit below;
    bool floor = Engine::Physics::Raycast(pos, {0, -1, 0}, below, kFloorReach,
                                          Engine::PhysicsLayers::GetMask({"Floor"}));
    if (floor)
      w.noFloorSince = -1;
    else if (w.noFloorSince < 0)
      w.noFloorSince = now;
    // One floor found clears the wait, so a runner flying over a gap is not lost. If the first
    // miss comes at 12.0 s and no floor follows, the runner is lost at the first check from 15.0 s
    // on.
    if (pos.z > trackEnd_ + kPastTheEnd ||
        (w.noFloorSince >= 0 && now - w.noFloorSince >= kLostSeconds)) {
      r.lost = true;
      r.lostSeconds = now;
    }
  }

  const float dt = Engine::Time::FixedDeltaTime();
  // At a step of 0.02 s, rest means moving less than 0.3 * 0.02 = 0.006 units. The first poll has
  // no earlier position to compare with, so it never counts as rest.
  const bool still = w.seen && dt > 0 && glm::length(pos - w.lastPos) < kRestSpeed * dt;
  w.lastPos = pos;
  w.seen = true;
  if (!finished && still) {
    if (w.restSince < 0) w.restSince = now;
  } else {
    w.restSince = -1;
  }
}

Engine::Routine RaceObserver::Watching() {
  for (;;) {
    co_await Engine::NextPhysicsStep();
    Step();
  }
}

void RaceObserver::Step() {
  const double now = Now();
  // Gems are settled first, while the queue holds the contacts made since the last Step.
  SettleGems();
  for (auto& pipe : pipes_) {
    WaterPipe* wp = pipe.pipe.Get();
    Player* rider = wp && wp->inAction ? wp->enteredPlayer.Get() : nullptr;
    // A ride is counted when the rider changes. Once the pipe is out of action the stored rider
    // becomes empty, so the same runner riding again counts anew.
    if (rider && rider != pipe.rider.Get()) {
      int i = IndexOf(rider);
      if (i >= 0)
        ++record.runners[static_cast<size_t>(i)].touched[static_cast<size_t>(PieceKind::WaterPipe)];
    }
    pipe.rider = rider;
  }
  for (size_t i = 0; i < watches_.size(); ++i) Poll(i, now);
  // Small moves add up: from a mark of 10.0, reaching 10.3 changes nothing, but 10.6 moves the
  // mark and the time. As maxZ never falls, rolling back and forth is not headway.
  if (!record.runners.empty() && record.runners[0].maxZ > headwayZ_ + kHeadway) {
    headwayZ_ = record.runners[0].maxZ;
    headwayAt_ = now;
  }
}

void RaceObserver::End() {
  SettleGems();
  const double now = Now();
  record.gameSeconds = now;
  double last = 0;
  bool allStopped = true;
  for (size_t i = 0; i < watches_.size(); ++i) {
    Watch& w = watches_[i];
    RunnerRecord& r = record.runners[i];
    if (w.canopyOpen) r.longestCanopy = std::max(r.longestCanopy, now - w.canopySince);
    if (r.finishSeconds >= 0)
      r.stopSeconds = r.finishSeconds;
    else if (!r.lost && Stopped(i, now) && w.restSince >= 0)
      r.stopSeconds = w.restSince;
    // A runner lost without finishing, or still moving, has no stop time, and then the race as a
    // whole has no last stop either.
    if (r.stopSeconds < 0) allStopped = false;
    last = std::max(last, r.stopSeconds);
  }
  record.lastStopSeconds = allStopped && !watches_.empty() ? last : -1;
  if (!record.runners.empty()) record.raceSeconds = record.runners[0].finishSeconds;
}

}  // namespace Zel
