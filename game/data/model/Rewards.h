#pragma once
#include <cstdint>
#include <vector>

#include "engine/reflect/FieldVisitor.h"

namespace Zel::Model {

struct Rewards {
  // The jackpot end piece is used when a draw from 0 to 99 is at most this.
  int32_t jackPotPossibility = 40;
  // Gems for finishing rank 1, 2, 3, 4.
  std::vector<int32_t> levelEndPrizes{40, 30, 20, 10};
  ZEL_RECORD(Rewards, jackPotPossibility, levelEndPrizes)
};

}  // namespace Zel::Model
