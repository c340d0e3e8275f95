/*
 * Builds an ad place and turns places and ad types into text.
 */
#include "services/ad/Ad.h"

namespace Infrastructure {

// A size of 4 gives {1, 1, 1, 1}; 0 or less gives an empty pattern, which IsActive refuses.
Ad::Place::Place(Type placeType, std::string placeName, int patternSize)
    : type(placeType), name(std::move(placeName)), active(patternSize > 0 ? patternSize : 0, 1) {}

std::string Ad::Place::ToString() const {
  return "[" + Infrastructure::ToString(type) + "] " + name + " reward: " + std::to_string(reward);
}

std::string ToString(Ad::Type type) {
  switch (type) {
    case Ad::Type::Interstitial:
      return "Interstitial";
    case Ad::Type::Rewarded:
      return "Rewarded";
    case Ad::Type::Banner:
      return "Banner";
  }
  return std::to_string(static_cast<int32_t>(type));
}

}  // namespace Infrastructure
