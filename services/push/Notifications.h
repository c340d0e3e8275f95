#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/reflect/FieldVisitor.h"

namespace Infrastructure {

// The reminder plan; also the shape of the remote "notifications" text, which is applied only
// when `notifications` is above 0.
struct Notifications {
  struct Item {
    // Part of the record and the remote text; scheduling always uses delaySeconds.
    enum class Mode : int32_t { QuitDelay = 0, DailyDelay = 1 };
    Mode mode = Mode::QuitDelay;
    int32_t delaySeconds = 86400;
    // Each text is "title|message"; an item rotates through them from one scheduling to the next.
    std::vector<std::string> texts;
    ZEL_RECORD(Item, mode, delaySeconds, texts)
  };
  int32_t notifications = 0;
  std::vector<Item> items;
  ZEL_RECORD(Notifications, notifications, items)
};

}  // namespace Infrastructure
