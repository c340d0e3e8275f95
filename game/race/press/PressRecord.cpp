/*
 * Collects one step's calls, replays them on a runner and converts them to and from text. Add
 * fills a fixed array, which ApplyTo and ToText read in order; FromText rebuilds a record through
 * Add.
 */
#include "game/race/press/PressRecord.h"

#include "game/race/Player.h"

namespace Zel {

void PressRecord::Add(Press call) {
  if (count_ == kMaxCalls) {
    // The finger ends where it ended either way: drop the first edge pair after any hold.
    size_t i = calls_[0] == Press::Hold ? 1 : 0;
    // Moves later calls down two places over the dropped pair: Down, Up, Down, Up becomes Down,
    // Up, and with a hold first, Hold, Up, Down, Up becomes Hold, Up.
    for (size_t j = i; j + 2 < kMaxCalls; ++j) calls_[j] = calls_[j + 2];
    count_ -= 2;
  }
  calls_[count_++] = call;
}

void PressRecord::ApplyTo(Player& runner) const {
  if (standBy) runner.StandBy();
  for (size_t i = 0; i < count_; ++i) {
    switch (calls_[i]) {
      case Press::Down:
        runner.PointerIsDown();
        break;
      case Press::Hold:
        runner.PointerHold();
        break;
      case Press::Up:
        runner.PointerIsUp();
        break;
    }
  }
}

std::string PressRecord::ToText() const {
  std::string text;
  if (standBy) text += 's';
  for (size_t i = 0; i < count_; ++i)
    text += calls_[i] == Press::Down ? 'd' : calls_[i] == Press::Hold ? 'h' : 'u';
  return text;
}

std::optional<PressRecord> PressRecord::FromText(std::string_view text) {
  PressRecord r;
  size_t i = 0;
  if (i < text.size() && text[i] == 's') {
    r.standBy = true;
    ++i;
  }
  // Checked before any Add, which would otherwise drop calls silently; a leading s does not count
  // towards the limit.
  if (text.size() - i > kMaxCalls) return std::nullopt;
  for (; i < text.size(); ++i) {
    switch (text[i]) {
      case 'd':
        r.Add(Press::Down);
        break;
      case 'h':
        r.Add(Press::Hold);
        break;
      case 'u':
        r.Add(Press::Up);
        break;
      default:
        return std::nullopt;
    }
  }
  return r;
}

}  // namespace Zel
