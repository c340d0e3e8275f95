#pragma once
#include <cstdint>
#include <string>

#include "engine/reflect/FieldVisitor.h"
#include "game/data/model/RewardData.h"

namespace Zel::Model {

// The daily reward; a remote record is taken only when `dailyreward` is above 0.
struct DailyReward {
  int32_t dailyreward = 0;
  int32_t timerId = 1;
  int32_t interval = 86400;
  std::string notificationText;
  RewardData reward;
  ZEL_RECORD(DailyReward, dailyreward, timerId, interval, notificationText, reward)
};

}  // namespace Zel::Model
