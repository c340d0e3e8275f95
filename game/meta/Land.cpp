#include "game/meta/Land.h"

#include "game/data/Profile.h"
#include "game/meta/Lands.h"

namespace Zel {

void Land::Clear() {
  current = nullptr;
  config.reset();
}

int Land::LastUnlocked() {
  const int32_t keys = Profile::Keys();
  int open = 0;
  for (const LandConfig& land : Lands::All())
    if (land.requieredKeys <= keys) ++open;
  return open - 1;
}

int Land::Count() {
  return static_cast<int>(Lands::All().size());
}

bool Land::Exists(int landIndex) {
  return landIndex >= 0 && landIndex < Count();
}

int32_t Land::GetRequiredKeys(int landIndex) {
  if (!Exists(landIndex)) return -1;
  return Lands::All()[static_cast<size_t>(landIndex)].requieredKeys;
}

void Land::EarnKey(int32_t amount) {
  Profile::EarnKeys(amount, "win", "win");
}

}  // namespace Zel
