#pragma once
#include "frame/StaticConfig.h"

namespace Zel {

// How big moments of a race look: squash and stretch of the runner, a short hold of the
// picture, camera shake on hard impacts and speed lines. Presentation only: nothing here
// touches the simulation. Asset "Configs/RaceFeel".
class RaceFeelConfig : public Lumora::StaticConfig<RaceFeelConfig> {
 public:
  static constexpr const char* kAssetName = "RaceFeel";

  float stretch = 0.22f;         // take-off: taller by this share, thinner by half of it
  float squash = 0.3f;           // landing at squashSpeed and more: flatter by this share
  float squashSpeed = 9;         // m/s of fall for the full squash
  float minLandingSpeed = 2.5f;  // softer landings show nothing
  float shapeSeconds = 0.22f;    // back to round after this
  float freezeFinish = 0.05f;    // seconds the picture holds at the finish line
  float freezeEndZone = 0.05f;   // ... at the landing in an end-score zone
  float freezeCombo = 0.045f;    // ... when a combo fires
  float hardImpact = 7;          // m/s of velocity change within one frame that shakes
  float shakeMeters = 0.22f;     // camera offset at an impact of twice hardImpact
  float shakeSeconds = 0.1f;     // never more than kMaxShakeSeconds
  float speedLinesFrom = 16;     // m/s forward where speed lines start
  float speedLinesFull = 30;     // m/s where they are densest
  float speedLinesRate = 60;     // lines per second at full speed
  ZEL_RECORD(RaceFeelConfig, stretch, squash, squashSpeed, minLandingSpeed, shapeSeconds,
             freezeFinish, freezeEndZone, freezeCombo, hardImpact, shakeMeters, shakeSeconds,
             speedLinesFrom, speedLinesFull, speedLinesRate)

  static constexpr float kMaxShakeSeconds = 0.12f;
  static constexpr float kMinFreezeSeconds = 0.04f;
  static constexpr float kMaxFreezeSeconds = 0.06f;
};

}  // namespace Zel
