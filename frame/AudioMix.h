#pragma once
#include <string>
#include <vector>

#include "frame/StaticConfig.h"

namespace Lumora {

// How effects share the speakers: a voice limit with priorities, pitch variation on repeats,
// clips that climb in pitch through a quick streak, and clips that duck the music while they
// play. Clips are named by their asset path. Asset "Configs/AudioMix".
class AudioMix : public StaticConfig<AudioMix> {
 public:
  static constexpr const char* kAssetName = "AudioMix";

  struct Priority {
    std::string clip;
    int priority = 1;
    ZEL_RECORD(Priority, clip, priority)
  };

  int maxVoices = 8;  // effects at once; the least important gives way
  int defaultPriority = 1;
  float pitchVariation = 0.07f;  // a repeat plays within 1 +- this
  float repeatWindow = 20;       // seconds (unscaled) in which a replay counts as a repeat
  float streakWindow = 1.2f;     // seconds between two plays that keep a streak going
  float streakSemitones = 1;     // pitch rise per step of a streak
  int streakSteps = 12;          // the streak stops climbing here
  float duckLevel = 0.35f;       // music gain under a ducking clip
  float duckAttack = 0.08f;      // seconds to duck
  float duckRelease = 0.6f;      // seconds to come back after the clip
  std::vector<Priority> priorities;
  std::vector<std::string> steady;   // never detuned (jingles in tune with the music)
  std::vector<std::string> rising;   // climb through a streak instead of varying
  std::vector<std::string> ducking;  // duck the music
  ZEL_RECORD(AudioMix, maxVoices, defaultPriority, pitchVariation, repeatWindow, streakWindow,
             streakSemitones, streakSteps, duckLevel, duckAttack, duckRelease, priorities, steady,
             rising, ducking)

  int PriorityOf(const std::string& clip) const;
  static bool Lists(const std::vector<std::string>& list, const std::string& clip);
};

}  // namespace Lumora
