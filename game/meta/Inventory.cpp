/*
 * Works out the hero offer from the profile's step, win count and owned heroes, measured against
 * the configured win targets and one shop page; it keeps no state of its own. A caller asks Exist
 * or IsReady, takes an id from GetOne, then reports the outcome through Missed or Recieved, and
 * either one advances the step. GetOne changes nothing in the profile, so two calls in a row may
 * offer different heroes.
 */
#include "game/meta/Inventory.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/util/Random.h"
#include "game/data/Config.h"
#include "game/data/Profile.h"
#include "game/data/factory/Factory.h"
#include "game/data/info/PlayInfo.h"
#include "game/race/Playground.h"

namespace Zel {

namespace {
bool StepLeft() {
  const int32_t step = Profile::InventoryStep();
  return step >= 0 && static_cast<size_t>(step) < Config::Inventory().neededWinsCount.size();
}
}  // namespace

std::vector<int> Inventory::Heroes() {
  try {
    return Factory::Shop::GetAllId(kShopPage);
  } catch (const std::exception& e) {
    Engine::Log::Error(std::string("[Inventory] ") + e.what());
    return {};
  }
}

bool Inventory::Exist() {
  if (!StepLeft()) return false;
  const auto heroes = Heroes();
  return std::any_of(heroes.begin(), heroes.end(), [](int id) { return !Profile::HasHero(id); });
}

bool Inventory::IsReady() {
  if (!StepLeft()) return false;
  const auto& needed = Config::Inventory().neededWinsCount;
  // Equality, not at least: with a target of 5, a sixth win without the step moving on makes this
  // false again.
  return Profile::WinCount() == needed[static_cast<size_t>(Profile::InventoryStep())];
}

float Inventory::PercentToNext(int32_t lastStep, int32_t winsCount) {
  const auto& needed = Config::Inventory().neededWinsCount;
  if (lastStep < 0 || static_cast<size_t>(lastStep) >= needed.size()) return 0;
  const int32_t target = needed[static_cast<size_t>(lastStep)];
  const int32_t previous = lastStep == 0 ? 0 : needed[static_cast<size_t>(lastStep - 1)];
  // A configuration with two equal targets would divide by zero: that step is full at once.
  if (target <= previous) return winsCount >= target ? 1.0f : 0.0f;
  // Targets 3 and 8, step 1 and 5 wins give (5 - 3) / (8 - 3) = 0.4. The result is not clamped.
  return static_cast<float>(winsCount - previous) / static_cast<float>(target - previous);
}

int32_t Inventory::GetOne() {
  if (!Exist()) {
    Engine::Log::Error("Trying To Get A new Inventory which there aren'nt any remianed");
    return -1;
  }
  std::vector<int> heroes = Heroes();
  auto& random = Engine::Random::Global();
  // The whole list is shuffled first, so the first unowned id found below is a random one rather
  // than the earliest in shop order.
  for (size_t i = heroes.size(); i > 1; --i)
    std::swap(heroes[i - 1], heroes[static_cast<size_t>(random.Below(i))]);
  for (int id : heroes)
    if (!Profile::HasHero(id)) return id;
  return -1;
}

void Inventory::Missed() {
  Profile::SetInventoryStep(Profile::InventoryStep() + 1);
}

void Inventory::Recieved(int32_t id) {
  Profile::SetInventoryStep(Profile::InventoryStep() + 1);
  Profile::AddHero(id);
  Profile::SetHero(id);
  PlayInfo::heroId = id;
  // Only a race scene that stands already is rebuilt; the next one is built with the hero.
  if (Playground::instance) Playground::ResetPlayer();
}

}  // namespace Zel
