#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/race/press/Press.h"

namespace Zel {

class Player;

// What one runner is told in one physics step, in the order it is told: presses (Down), the
// hold (Hold), releases (Up), or the stand-by of a bot too far ahead. Every driver (the finger, a
// bot, a recording) fills the runner's record, and the runner acts on it once per step, so a
// sequence of records plays the runner again exactly.
class PressRecord {
 public:
  // A finger can lift and press again between two steps; more than this in one step is a
  // bouncing key, and the oldest press and release pair goes.
  static constexpr size_t kMaxCalls = 4;

  bool standBy = false;

  void Add(Press call);
  bool Empty() const { return !standBy && count_ == 0; }
  size_t Size() const { return count_; }
  Press operator[](size_t i) const { return calls_[i]; }

  // Stand-by first (a bot that stands by gives nothing else), then the calls in order.
  void ApplyTo(Player& runner) const;

  // Letters in order, "s" for the stand-by, "d" a press, "h" the hold, "u" a release ("" for
  // nothing): the form recordings store.
  std::string ToText() const;
  static std::optional<PressRecord> FromText(std::string_view text);

  bool operator==(const PressRecord&) const = default;

 private:
  std::array<Press, kMaxCalls> calls_{};
  uint8_t count_ = 0;
};

}  // namespace Zel
