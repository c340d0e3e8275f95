#pragma once
#include <cstdint>

#include "engine/reflect/FieldVisitor.h"
#include "game/data/model/Curve.h"

namespace Zel::Model {

// Track generation: how hard a level gets and how long it is.
struct Difficulty {
  int32_t numberOfLevels = 10;
  // Highest difficulty of a level, read at (level mod numberOfLevels) / numberOfLevels.
  Curve curveAllLevels;
  // Difficulty along a level, read at (i + 1) / count for the i-th section.
  Curve curveEachLevel;
  // Number of road sections, read at the level number.
  Curve levelLength;
  // Bots' linear drag, read at the level number: the higher, the slower the bots. A curve
  // without keys leaves Gameplay.character.movement.botDrag for every level.
  Curve botDrag;
  // A bot further than this (metres along the track) behind the player's runner has no drag
  // until it is back within it; 0 keeps the drag on everywhere.
  float botCatchUp = 0;
  // Once the player's runner is across the line, a bot still short of it fills its combo gauge
  // in this many seconds and so gets the push: no runner keeps the end waiting. 0: no hurry.
  float botHurrySeconds = 0;
  ZEL_RECORD(Difficulty, numberOfLevels, curveAllLevels, curveEachLevel, levelLength, botDrag,
             botCatchUp, botHurrySeconds)
};

}  // namespace Zel::Model
