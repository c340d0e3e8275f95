/*
 * SetValue is where the gauge changes: OnFrame feeds it every frame, and PlayerBot can add to it.
 * A full gauge starts the combo, which raises both isOnCombo and done. The timer clears isOnCombo
 * and ends the push given in OnPhysicsStep, while done stays up until the gauge has drained to
 * zero, so one filling gives one combo.
 */
#include "game/race/PlayerCombo.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "game/data/Config.h"
#include "game/data/factory/Factory.h"
#include "game/race/RaceFeedback.h"

namespace Zel {

void PlayerCombo::OnStart() {
  playerUI = GetComponentInChildren<PlayerHUD>(true);
  // In the runner templates the HUD is the combo's sibling under the hero model: look from the
  // nearest parent that holds one.
  for (Engine::SceneObject* o = GetSceneObject()->Parent(); !playerUI && o; o = o->Parent())
    playerUI = o->GetComponentInChildren<PlayerHUD>(true);
  rigid = GetComponentInParent<Engine::Rigidbody>();
}

void PlayerCombo::OnFrame() {
  const auto& combo = Config::Combo();
  float vz = rigid ? rigid->Velocity().z : 0;
  float dt = Engine::Time::DeltaTime();
  if (vz > combo.minVelocity && CanCombo)
    SetValue(value + combo.increaseSpeed * dt);
  else
    SetValue(value - combo.decreaseSpeed * dt);
}

void PlayerCombo::SetValue(float v) {
  const auto& combo = Config::Combo();
  increasing = v >= value;
  if (isOnCombo) return;
  // After a combo the gauge may only fall. A runner that stays fast keeps it full and gets no
  // second push until it has slowed long enough to empty it.
  if (done && v >= value) return;
  float count = static_cast<float>(combo.count);
  value = std::clamp(v, 0.0f, count);
  if (value == count) {
    StartCombo();
    return;
  }
  if (value == 0) {
    done = false;
  } else if (done) {
    return;
  }
  float percent = count > 0 ? value / count : 0;
  if (playerUI) playerUI->SetCombo(percent, glm::mix(combo.emptyColor, combo.fullColor, percent));
  if (IsBot) return;
  const auto& steps = Config::StaticData().vibration.comboFillingSteps;
  // Splits the gauge into one more part than there are steps. With 4 steps a part is 0.2, so 0.5
  // has passed two marks and picks steps[1]; lastVibrationIndex keeps that from repeating every
  // frame.
  float a = 1.0f / static_cast<float>(steps.size() + 1);
  int k = 0;
  for (float acc = a; acc <= percent + 1e-6f && k <= static_cast<int>(steps.size()); acc += a) ++k;
  int i = k - 1;
  if (i >= 0 && i < static_cast<int>(steps.size()) && increasing && percent >= 0.4f &&
      i != lastVibrationIndex)
    RaceFeedback::Vibrate(steps[i]);
  lastVibrationIndex = i;
}

void PlayerCombo::StartCombo() {
  isOnCombo = true;
  done = true;
  if (particle) particle->Play(true);
  if (animator) animator->Play(0);
  if (!IsBot) {
    RaceFeedback::Play(Factory::Sounds().combo);
    RaceFeedback::Vibrate(Config::StaticData().vibration.onCombo);
  }
  // Only the display empties here; value stays at the full count until the combo is over.
  if (playerUI) playerUI->SetCombo(0, Config::Combo().emptyColor);
  StartRoutine(StopAfter(Config::Combo().duration));
}

Engine::Routine PlayerCombo::StopAfter(double seconds) {
  co_await Engine::WaitSeconds(seconds);
  StopCombo();
}

void PlayerCombo::StopCombo() {
  isOnCombo = false;
}

void PlayerCombo::OnPhysicsStep() {
  if (!isOnCombo || !rigid) return;
  const ForceVelocity& push = Config::Combo().forceVelocity;
  rigid->AddForce(push.force, Engine::ForceMode::Force);
  Engine::Transform& t = GetTransform();
  rigid->SetVelocity(push.ApplyVelocity(rigid->Velocity(), t.Right(), t.Up(), t.Forward()));
}

}  // namespace Zel
