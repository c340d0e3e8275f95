#include "game/race/PlayerBot.h"

#include "engine/core/Time.h"
#include "game/race/RaceRandom.h"
#include "game/data/Config.h"
#include "game/data/info/PlayInfo.h"
#include "game/race/Parachute.h"
#include "game/race/PlayerCombo.h"
#include "game/race/Playground.h"
#include "game/race/press/GroundRule.h"

namespace Zel {

void PlayerBot::PointerDown() {
  if (state == State::Up) {
    state = State::Down;
    if (player) player->press.Add(Press::Down);
  } else if (state == State::Down) {
    state = State::Hold;
  }
}

void PlayerBot::PointerUp() {
  if (state == State::Up) return;
  state = State::Up;
  if (player) player->press.Add(Press::Up);
}

void PlayerBot::OnStart() {
  player = GetComponent<Player>();
  auto& random = RaceRandom::Get();
  parachuteHeight = random.Float(3, 5);
  minVelocity = random.Float(4, 8);
  maxDistance = random.Float(7, 12);
  StartRoutine(Redraw());
}

Engine::Routine PlayerBot::Redraw() {
  while (true) {
    co_await Engine::WaitSeconds(2);
    canParachute = RaceRandom::Get().Int(0, 100) < 70;
  }
}

// The ranks are settled: a bot still short of the line fills its combo gauge fast and gets the
// push, so that no runner keeps the end waiting.
void PlayerBot::Hurry() {
  const float seconds = Config::Difficulty().botHurrySeconds;
  PlayerCombo* combo = player->combo.Get();
  if (seconds <= 0 || player->LevelEndEntered || !combo) return;
  if (combo->CanCombo && !combo->done && !combo->isOnCombo) {
    const float count = static_cast<float>(Config::Combo().count);
    combo->SetValue(combo->Value() + count / seconds * Engine::Time::FixedDeltaTime());
  }
}

void PlayerBot::OnPhysicsStep() {
  if (!player) return;
  Engine::Transform& t = GetTransform();
  // Once the player's runner is across the line the ranks are settled: the bots hurry to the
  // end zones instead of keeping the player waiting.
  const bool settled = Playground::player && Playground::player->LevelEndEntered;
  if (settled && player->rigid) {
    player->rigid->SetDrag(0);
  } else if (const float reach = Config::Difficulty().botCatchUp;
             reach > 0 && Playground::player && player->rigid) {
    // Far behind the player's runner, a bot drops its drag and closes up: the drag decides who
    // is ahead near the player, and no bot is left tens of seconds back.
    const float behind = Playground::player->GetTransform().Position().z - t.Position().z;
    player->rigid->SetDrag(behind > reach ? 0.0f : Playground::BotDrag(PlayInfo::level.index));
  }
  if (Playground::player &&
      t.Position().z - Playground::player->GetTransform().Position().z > maxDistance) {
    player->press.standBy = true;
    return;
  }
  if (settled) Hurry();
  // A canopy slows the fall to a drift: let go after a short while, and press no more until
  // back on the ground, so the bot comes down.
  if (player->isGrounded) {
    canopyTime = 0;
    canopySpent = false;
  }
  if (player->parachute && player->parachute->state == Parachute::StateMode::Open) {
    canopyTime += Engine::Time::FixedDeltaTime();
    if (canopyTime >= Config::Gameplay().character.parachute.botCanopySeconds) canopySpent = true;
  }
  if (canopySpent) {
    PointerUp();
    return;
  }
  if (state == State::Hold) player->press.Add(Press::Hold);
  const GroundRule ground{parachuteHeight, minVelocity, forwardCheckingDistance};
  if (const std::optional<Press> near = ground.Decide(*player)) {
    if (*near == Press::Up)
      PointerUp();
    else
      PointerDown();
    return;
  }
  if (canParachute) PointerDown();
}

}  // namespace Zel
