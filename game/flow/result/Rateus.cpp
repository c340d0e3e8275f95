/*
 * Keeps the rating and the joy meter in the key-value store, where a missing entry reads as 0.
 * CheckJoy decides whether to ask and passes nextTask either to the popup or straight on.
 */
#include "game/flow/result/Rateus.h"

#include "engine/device/KeyValueStore.h"
#include "frame/GameManager.h"
#include "game/flow/result/Popup_Rateus.h"

namespace Zel {

int Rateus::Current() {
  return Engine::KeyValueStore::Main().GetInt(kCurrentKey, 0);
}

void Rateus::SetCurrent(int stars) {
  Engine::KeyValueStore::Main().SetInt(kCurrentKey, stars);
}

int Rateus::Joy() {
  return Engine::KeyValueStore::Main().GetInt(kJoyKey, 0);
}

void Rateus::SetJoy(int joy) {
  Engine::KeyValueStore::Main().SetInt(kJoyKey, joy);
}

void Rateus::AddJoy(int value) {
  SetJoy(Joy() + value);
}

void Rateus::CheckJoy(std::function<void()> nextTask) {
  if (Joy() >= kJoyThreshold && Current() < kGoodRate) {
    // Negating the meter delays the next offer: 3 becomes -3, so six more points are needed to
    // reach 3 again.
    SetJoy(-Joy());
    SetCurrent(0);
    if (auto* popup = Lumora::GameManager::OpenPopup<Popup_Rateus>()) {
      popup->Setup(std::move(nextTask));
      return;
    }
    // Without the popup the screen that asked must still go on.
  }
  if (nextTask) nextTask();
}

}  // namespace Zel
